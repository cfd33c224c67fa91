/*
 * Checks that a route preview adds route-coloured pixels to the map and that cancelling removes
 * them. The map view is rendered, and pixels near style 1's route colour are counted before the
 * preview, during it and after the cancel tap.
 */
#include <gtest/gtest.h>

#include "main_road/main_road_fixture.h"
#include "platform/ui/renderer.h"
#include "render/pixel_probe.h"

namespace vendrosk::testing {
namespace {

// Pixels of the map drawn in the San Andreas route orange.
int routeOrangePixels(nav::NavigationMapView& mapView) {
  // Scale 1 gives one pixel per point.
  const auto pixels = ui::renderToPixels(mapView, 1);
  const ui::Color orange = allStyles()[1].theme.routeColor;
  return render_test::countPixels(pixels, 0, 0, pixels.width(), pixels.height(),
                                  [&](const ui::Color& c) { return render_test::near(c, orange, 0.08); });
}

TEST_F(MainRoadTest, ThePreviewIsDrawnInTheThemeRouteColourAndGoesWithCancel) {
  auto& screen = mapWithFixAt("stadium", allStyles()[1].url);
  AdvancedViewControllerTestApi inside(screen);
  auto& mapView = *screen.navigationMapView();
  const int before = routeOrangePixels(mapView);

  requestAndWait(kPlaces.at("casino"));
  window().layoutNow();
  const int previewing = routeOrangePixels(mapView);
  EXPECT_GT(previewing - before, 300);

  ui::simulateTap(*inside.cancelButton());
  // Queued work from the tap must finish before layout and rendering, or the preview may still
  // show.
  queue().runUntilIdle();
  window().layoutNow();
  EXPECT_LE(routeOrangePixels(mapView), before + 10);
}

}  // namespace
}  // namespace vendrosk::testing
