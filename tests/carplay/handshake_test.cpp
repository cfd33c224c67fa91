#include <gtest/gtest.h>

#include "app/Styles/style_catalogue.h"
#include "app/Styles/themed_styles.h"
#include "carplay/car_fixture.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/view_lookup.h"

namespace vendrosk::testing {
namespace {

TEST_F(CarTest, APhonePreviewShowsOnTheCarAndGoInTheCarStartsThePhone) {
  mapWithFixAt("port");
  connectCar();
  requestAndWait(kPlaces.at("casino"));
  ASSERT_TRUE(screen().navigationRoutes());
  EXPECT_EQ(manager().currentActivity(), nav::CarPlayActivity::previewing);
  const auto& carMap = manager().carPlayMapViewController()->navigationMapView();
  ASSERT_TRUE(carMap->routes());
  EXPECT_EQ(*carMap->routes(), *screen().navigationRoutes());
  window->layoutNow();
  auto go = ui::findVisibleView(*window, "goButton");
  ASSERT_NE(go, nullptr);
  ui::TouchInjector(*window).tap(ui::tapPoint(*go));
  queue().runUntilIdle();
  advance(1.2);
  queue().runUntilIdle();
  EXPECT_EQ(manager().currentActivity(), nav::CarPlayActivity::navigating);
  ASSERT_NE(manager().carPlayNavigationViewController(), nullptr);
  EXPECT_NE(screen().activeNavigationViewController(), nullptr);

  // Ending in the car ends both.
  window->layoutNow();
  auto end = ui::findVisibleView(*window, "endButton");
  ASSERT_NE(end, nullptr);
  ui::TouchInjector(*window).tap(ui::tapPoint(*end));
  queue().runUntilIdle();
  advance(1.2);
  queue().runUntilIdle();
  EXPECT_EQ(manager().carPlayNavigationViewController(), nullptr);
  EXPECT_FALSE(screen().navigationRoutes());
  EXPECT_EQ(screen().activeNavigationViewController(), nullptr);
  EXPECT_EQ(screen().presentedViewController(), nullptr);
}

TEST_F(CarTest, ANewStylePairRestylesTheCarMap) {
  mapWithFixAt("port");
  connectCar();
  queue().runUntilIdle();
  const auto& carMap = manager().carPlayMapViewController()->navigationMapView();
  EXPECT_EQ(carMap->mapView()->map().requestedStyleURI(), allStyles()[0].url);
  env.defaults().set(settings_key::kSelectedMapStyle, allStyles()[3].url);
  manager().setStyles({std::make_shared<ThemedDayStyle>(), std::make_shared<ThemedNightStyle>()});
  queue().runUntilIdle();
  EXPECT_EQ(carMap->mapView()->map().requestedStyleURI(), allStyles()[3].url);
}

}  // namespace
}  // namespace vendrosk::testing
