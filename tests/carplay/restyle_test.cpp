// A style chosen on the phone while a car is connected: the car's map screen, and its navigation
// screen while it guides, take the new design, puck and route colours.
#include <gtest/gtest.h>

#include "carplay/car_fixture.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/view_lookup.h"

namespace vendrosk::testing {
namespace {

class CarRestyleTest : public CarTest {
 protected:
  ui::PixelBuffer carPixels() {
    window->layoutNow();
    return ui::renderToPixels(*window, 1);
  }
  // Share of sampled pixels that differ between two frames of the car screen.
  static double changedShare(const ui::PixelBuffer& before, const ui::PixelBuffer& after) {
    int changed = 0, all = 0;
    for (int y = 0; y < after.height(); y += 4)
      for (int x = 0; x < after.width(); x += 4, ++all)
        changed += !render_test::near(before.pixel(x, y), after.pixel(x, y), 0.05);
    return static_cast<double>(changed) / all;
  }
  // The design, puck and layer answers a car map must have for a style.
  void expectDressedIn(nav::NavigationMapView& carMap, const MapStyle& style) {
    EXPECT_EQ(carMap.mapView()->map().style().uri(), style.url);
    ASSERT_TRUE(carMap.puckType());
    EXPECT_DOUBLE_EQ(carMap.puckType()->scale, style.theme.puckScale);
    EXPECT_EQ(carMap.delegate(), std::static_pointer_cast<nav::NavigationMapViewDelegate>(app->delegate()));
  }
};

TEST_F(CarRestyleTest, ChoosingAStyleOnThePhoneRedrawsTheCarMapAndItsPreviewedRoute) {
  const MapStyle& western = allStyles()[0];
  const MapStyle& nightCity = allStyles()[3];
  mapWithFixAt("stadium");
  connectCar();
  requestAndWait(kPlaces.at("casino"));
  const auto& carMap = manager().carPlayMapViewController()->navigationMapView();
  const auto previewed = carMap->routes();
  ASSERT_TRUE(previewed);
  EXPECT_GT(routeColouredPixels(western), 300);
  const ui::PixelBuffer before = carPixels();

  choose(3);
  settle();
  expectDressedIn(*carMap, nightCity);
  ASSERT_TRUE(carMap->routes());
  EXPECT_EQ(carMap->routes()->mainRoute(), previewed->mainRoute());
  EXPECT_GT(changedShare(before, carPixels()), 0.5);
  EXPECT_GT(routeColouredPixels(nightCity), 300);
  EXPECT_LT(routeColouredPixels(western), 20);
  // The preview panel is still offered over the new design.
  window->layoutNow();
  EXPECT_NE(ui::findVisibleView(*window, "tripPreviewPanel"), nullptr);
}

TEST_F(CarRestyleTest, ChoosingAStyleWhileTheCarGuidesRedrawsItsNavigationScreen) {
  const MapStyle& western = allStyles()[0];
  const MapStyle& vice = allStyles()[2];
  mapWithFixAt("port");
  connectCar();
  // A place searched in the car: the phone has no routes and stays on its map.
  manager().previewRoutes(nav::Waypoint(kPlaces.at("casino")), [] {});
  queue().runUntilIdle();
  ASSERT_NO_FATAL_FAILURE(tapGoOnCar());
  auto navigation = manager().carPlayNavigationViewController();
  ASSERT_NE(navigation, nullptr);
  ASSERT_EQ(screen().activeNavigationViewController(), nullptr);
  EXPECT_GT(routeColouredPixels(western), 300);
  const ui::PixelBuffer before = carPixels();

  choose(2);
  settle();
  expectDressedIn(*navigation->navigationMapView(), vice);
  expectDressedIn(*manager().carPlayMapViewController()->navigationMapView(), vice);
  EXPECT_TRUE(navigation->navigationMapView()->routes());
  EXPECT_GT(changedShare(before, carPixels()), 0.5);
  EXPECT_GT(routeColouredPixels(vice), 300);
  EXPECT_LT(routeColouredPixels(western), 20);
  EXPECT_EQ(window->topViewController(), navigation);
}

}  // namespace
}  // namespace vendrosk::testing
