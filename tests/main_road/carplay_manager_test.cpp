/*
 * Checks the car-screen manager. The app delegate creates it once, with a day and a night themed
 * style. Its preview, guidance, exit and style requests change its current activity and are
 * captured, in order, by a request recorder attached to it. A virtual clock on the main queue lets
 * the tests run deferred completions with runUntilIdle.
 */
#include "kits/navigation/ui/carplay_manager.h"

#include <gtest/gtest.h>

#include "app/App/app_delegate.h"
#include "app/App/settings_keys.h"
#include "app/Styles/style_catalogue.h"
#include "app/Styles/themed_styles.h"
#include "app/app_environment.h"
#include "platform/foundation/main_queue.h"
#include "support/carplay_request_recorder.h"

namespace vendrosk {
namespace {

using Kind = testsupport::CarPlayRequest::Kind;

class CarPlayManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::MainQueue::main().useVirtualClock(); }
  void TearDown() override { foundation::MainQueue::main().clear(); }
  testing::AppEnvironment env;
};

TEST_F(CarPlayManagerTest, AppDelegateMakesOneManagerWithAThemedDayThenNightStyle) {
  // Catalogue entry 3 is stored as the chosen map style, so the night style must carry that
  // entry's URL.
  env.defaults().set(settings_key::kSelectedMapStyle, allStyles()[3].url);
  auto delegate = std::make_shared<AppDelegate>();
  const auto first = delegate->carPlayManager();
  ASSERT_NE(first, nullptr);
  // A second call returns the same pointer, so the delegate keeps a single manager.
  EXPECT_EQ(delegate->carPlayManager(), first);
  EXPECT_EQ(first->navigationProvider(), AppDelegate::navigationProvider());
  ASSERT_EQ(first->styles().size(), 2u);
  EXPECT_NE(dynamic_cast<ThemedDayStyle*>(first->styles()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<ThemedNightStyle*>(first->styles()[1].get()), nullptr);
  EXPECT_EQ(first->styles()[1]->mapStyleURL(), allStyles()[3].url);
  // No car has asked anything yet.
  EXPECT_FALSE(first->currentActivity().has_value());
}

TEST_F(CarPlayManagerTest, RecordsPreviewsAndGuidanceAndTracksTheActivity) {
  // The manager is built with no navigation provider and no styles and is driven directly, not
  // through the app.
  auto manager = std::make_shared<nav::CarPlayManager>(nullptr, nav::CarPlayManager::Styles{});
  const auto recorder = testsupport::CarPlayRequestRecorder::attachTo(*manager);
  auto route = std::make_shared<nav::Route>();
  route->id = "r1";
  const nav::RouteSet routes(route, {});

  int completions = 0;
  manager->previewRoutes(routes, [&] { ++completions; });
  EXPECT_EQ(completions, 0);  // answers on a later turn
  foundation::MainQueue::main().runUntilIdle();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(manager->currentActivity(), nav::CarPlayActivity::previewing);

  manager->beginNavigationWithCarPlay({43.7384, 7.4246});
  EXPECT_EQ(manager->currentActivity(), nav::CarPlayActivity::navigating);
  auto screen = manager->carPlayNavigationViewController();
  ASSERT_NE(screen, nullptr);

  // A preview arriving during guidance does not interrupt it.
  manager->previewRoutes(routes);
  EXPECT_EQ(manager->currentActivity(), nav::CarPlayActivity::navigating);

  // Exiting by cancelling drops the car's navigation screen and returns the activity to browsing.
  // The recorder sees byCanceling set.
  screen->exitNavigation(true);
  EXPECT_EQ(manager->carPlayNavigationViewController(), nullptr);
  EXPECT_EQ(manager->currentActivity(), nav::CarPlayActivity::browsing);

  manager->cancelRoutesPreview([&] { ++completions; });
  foundation::MainQueue::main().runUntilIdle();
  EXPECT_EQ(completions, 2);

  manager->setStyles({});

  const auto& requests = recorder->requests();
  // There are six requests because the preview made during guidance is still recorded, even though
  // the activity stayed on navigating.
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[0].kind, Kind::previewRoutes);
  EXPECT_EQ(requests[0].routes, routes);
  EXPECT_EQ(requests[1].kind, Kind::beginNavigation);
  EXPECT_EQ(requests[1].coordinate, (location::Coordinate{43.7384, 7.4246}));
  EXPECT_EQ(requests[2].kind, Kind::previewRoutes);
  EXPECT_EQ(requests[3].kind, Kind::exitNavigation);
  EXPECT_TRUE(requests[3].byCanceling);
  EXPECT_EQ(requests[4].kind, Kind::cancelRoutesPreview);
  EXPECT_EQ(requests[5].kind, Kind::setStyles);
}

}  // namespace
}  // namespace vendrosk
