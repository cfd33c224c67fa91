// The desktop's mouse wheel: over the style picker it scrolls the cards, over the map it zooms.
#include <gtest/gtest.h>

#include "app/MapScreen/fullscreen_style_picker_view.h"
#include "app_screen_fixture.h"
#include "platform/ui/declarative/hosting_controller.h"
#include "runner/app_session.h"

namespace vendrosk::testing {
namespace {

TEST_F(AppScreenTest, TheWheelScrollsThePickerAndZoomsTheMapOutsideIt) {
  env.defaults().set(settings_key::kHasCompletedOnboarding, true);
  runner::AppSession session(runner::Options{});
  advance(3);
  auto screen = session.app().mapScreen();
  ASSERT_TRUE(screen);
  auto& map = screen->navigationMapView()->mapView()->map();

  // Over the map: one step in zooms in.
  const double zoom = map.cameraState().zoom;
  session.scroll({100, 400}, 1);
  advance(1);
  EXPECT_GT(map.cameraState().zoom, zoom);

  session.touches().tap(session.findView("stylePillView")->convertRectTo({}, nullptr).center());
  advance(1);
  auto host =
      std::dynamic_pointer_cast<ui::declarative::HostingController>(screen->presentedViewController());
  ASSERT_TRUE(host);
  auto picker = std::dynamic_pointer_cast<FullscreenStylePickerView>(host->rootView());
  ASSERT_TRUE(picker);
  session.window().layoutNow();
  const auto& column = *picker->cardColumn();
  const double zoomUnderPicker = map.cameraState().zoom;

  // Over a card: down two steps, up one; the map under the picker stays put.
  const ui::Point overCards{195, 500};
  session.scroll(overCards, -2);
  EXPECT_DOUBLE_EQ(column.contentOffset().y, 2 * runner::AppSession::kWheelStep);
  session.scroll(overCards, 1);
  EXPECT_DOUBLE_EQ(column.contentOffset().y, runner::AppSession::kWheelStep);
  session.scroll(overCards, -100);
  EXPECT_DOUBLE_EQ(column.contentOffset().y, column.maximumContentOffset().y);
  advance(1);
  EXPECT_DOUBLE_EQ(map.cameraState().zoom, zoomUnderPicker);
  // Over the picker's header nothing scrolls and nothing zooms.
  session.scroll({195, 60}, 3);
  advance(1);
  EXPECT_DOUBLE_EQ(map.cameraState().zoom, zoomUnderPicker);
}

}  // namespace
}  // namespace vendrosk::testing
