#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <string>
#include <vector>

#include "main_road/main_road_fixture.h"

namespace vendrosk::testing {
namespace {

// Bytes handed out by the allocator and not yet freed (glibc): deterministic, unlike the
// resident size.
std::size_t heapInUse() {
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// A user who keeps asking for routes around Monaco while moving: nothing the app keeps may grow
// with the number of requests, previews or fixes.
class LongSessionTest : public MainRoadTest {
 protected:
  // One scripted round: a fix, a long press for routes, on every other round a second long press
  // that replaces the preview, then Cancel. Returns the number of user actions.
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
    ui::simulateTap(*AdvancedViewControllerTestApi(screen()).cancelButton());
    queue().runUntilIdle();
    return actions + 1;
  }

  // Plays rounds until `count` more actions are done; the test's own logs are emptied after.
  void play(int count) {
    for (const int end = actions_ + count; actions_ < end; ++rounds_) actions_ += round(rounds_);
    env.analytics.clear();
    env.logs.clear();
  }

  int actions_ = 0;
  int rounds_ = 0;
};

TEST_F(LongSessionTest, ThousandsOfRouteRequestsPreviewsAndFixesLeaveTheHeapFlat) {
  mapWithFixAt("stadium");
  // The test's own recorders would grow with every action; only the app is measured.
  carPlayRequests.reset();
  routeRequests.reset();

  play(200);  // caches, pools and the screens' first state are made here
  const std::size_t before = heapInUse();
  play(2000);
  const std::size_t after = heapInUse();
  // Keeping each request's routes would cost tens of kilobytes per request: tens of megabytes here.
  EXPECT_LT(after, before + 2 * 1024 * 1024)
      << "the heap grew from " << before << " to " << after << " bytes over " << actions_ << " actions";
}

}  // namespace
}  // namespace vendrosk::testing
