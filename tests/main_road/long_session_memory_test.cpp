#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <string>
#include <vector>

#include "kits/navigation/ui/navigation_view_controller.h"
#include "main_road/main_road_fixture.h"

namespace vendrosk::testing {
namespace {

// Bytes handed out by the allocator and not yet freed (glibc): deterministic, unlike the
// resident size.
std::size_t heapInUse() {
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// A user who keeps asking for routes around Monaco while moving, and now and then drives one:
// nothing the app keeps may grow with the number of requests, previews, fixes or trips.
class LongSessionTest : public MainRoadTest {
 protected:
  // One scripted round: a fix, a long press for routes, then on odd rounds a second long press that
  // replaces the preview and on even rounds a trip along the preview (Start, fixes on the way, End
  // in the banner), then Cancel. Returns the number of user actions.
  int round(int n) {
    static const std::vector<std::string> names = {"stadium", "larvotto", "casino", "port", "palace"};
    const auto place = [&](int offset) { return kPlaces.at(names[(n + offset) % names.size()]); };
    deliver(fixAt(place(0)));
    longPressOn(place(2));
    int actions = 2;
    if (n % 2 == 1) {
      longPressOn(place(3));
      ++actions;
    }
    EXPECT_TRUE(screen().navigationRoutes());
    if (n % 2 == 0) actions += drive();
    ui::simulateTap(*AdvancedViewControllerTestApi(screen()).cancelButton());
    queue().runUntilIdle();
    return actions + 1;
  }

  // Starts guidance along the previewed route, gets a few fixes along it (voice and trip events)
  // and ends it from the banner; the preview is back after. Returns the number of user actions.
  int drive() {
    const auto route = screen().navigationRoutes()->mainRoute();
    ui::simulateTap(*AdvancedViewControllerTestApi(screen()).startButton());
    queue().runUntilIdle();
    const auto navigation =
        std::dynamic_pointer_cast<nav::NavigationViewController>(screen().activeNavigationViewController());
    EXPECT_NE(navigation, nullptr);
    if (!navigation) return 1;
    for (const double share : {0.2, 0.5, 0.8}) deliver(fixAt(route->pointAt(route->distance * share), 10));
    ui::simulateTap(*navigation->bottomBanner()->cancelButton());
    advance(1.1);  // the banners leave, then the view goes
    queue().runUntilIdle();
    EXPECT_EQ(screen().presentedViewController(), nullptr);
    return 5;
  }

  // Plays rounds until `count` more actions are done. The test's own logs are emptied after each
  // round, so that they take no more room at the end than after the first rounds.
  void play(int count) {
    for (const int end = actions_ + count; actions_ < end; ++rounds_) {
      actions_ += round(rounds_);
      env.analytics.clear();
      env.logs.clear();
    }
  }

  int actions_ = 0;
  int rounds_ = 0;
};

TEST_F(LongSessionTest, ThousandsOfRouteRequestsPreviewsFixesAndTripsLeaveTheHeapFlat) {
  mapWithFixAt("stadium");
  // The test's own recorders would grow with every action; only the app is measured.
  carPlayRequests.reset();
  routeRequests.reset();
  reviews.reset();

  play(200);  // caches, pools and the screens' first state are made here
  const std::size_t before = heapInUse();
  const int actionsBefore = actions_;
  play(3000);
  const std::size_t after = heapInUse();
  // A little allocator slack per action, no more: keeping each request's routes would cost tens of
  // kilobytes per request, and keeping what each trip said or did (its voice announcements or trip
  // events) some hundreds of bytes per trip, while a trip takes five actions.
  const std::size_t allowance = 16 * static_cast<std::size_t>(actions_ - actionsBefore);
  EXPECT_LT(after, before + allowance) << "the heap grew from " << before << " to " << after << " bytes over "
                                       << actions_ - actionsBefore << " actions";
}

}  // namespace
}  // namespace vendrosk::testing
