// A route must stand out from every road its design draws, in every theme.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/Styles/style_catalogue.h"
#include "kits/map/style_sheet.h"
#include "kits/map/style_url.h"

namespace vendrosk {
namespace {

struct Lab {
  double l, a, b;
};

// CIE L*a*b* of an sRGB colour (D65 white).
Lab lab(const ui::Color& c) {
  // Undoes the sRGB transfer curve, taking components in 0 to 1 to linear light.
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  const double r = linear(c.red), g = linear(c.green), b = linear(c.blue);
  // X and Z are divided by the D65 white's X and Z, so white gives x = y = z = 1; the white's Y is
  // already 1.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  // Cube root above the threshold, a linear segment below it; black gives f = 16/116 and L* = 0,
  // white gives f = 1 and L* = 100.
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Euclidean distance in L*a*b* (CIE76): about 2 is just noticeable, 25 and more reads as
// another colour at a glance.
double colourDistance(const ui::Color& p, const ui::Color& q) {
  const Lab u = lab(p), v = lab(q);
  return std::hypot(u.l - v.l, u.a - v.a, u.b - v.b);
}

// Black to white must come out near 100, the full L* range, and two close reds under 5.
TEST(ColourDistanceTest, IsZeroForTheSameColourAndLargeForOpposites) {
  EXPECT_NEAR(colourDistance(ui::Color::rgba(0.3, 0.6, 0.2, 1), ui::Color::rgba(0.3, 0.6, 0.2, 1)), 0, 1e-9);
  EXPECT_NEAR(colourDistance(ui::Color::black(), ui::Color::white()), 100, 0.1);
  EXPECT_LT(colourDistance(ui::Color::rgba(0.92, 0.15, 0.20, 1), ui::Color::rgba(0.88, 0.15, 0.18, 1)), 5);
}

// The "another colour at a glance" level from colourDistance's comment.
constexpr double kMinimumRouteToRoadDistance = 25;

// A URL that does not resolve or a sheet that does not parse is recorded as a failure and yields
// an empty sheet, so the caller's loop sees no layers and its road count check fails.
mapkit::StyleSheet designOf(const MapStyle& style) {
  std::string error;
  const auto path = mapkit::resolveStyleURI(style.url, error);
  EXPECT_TRUE(path) << error;
  if (!path) return {};
  std::ifstream file(*path);
  std::stringstream text;
  text << file.rdbuf();
  auto sheet = mapkit::parseStyleSheet(text.str(), error);
  EXPECT_TRUE(sheet) << error;
  return sheet.value_or(mapkit::StyleSheet{});
}

TEST(RouteContrastTest, EveryThemesRouteStandsOutFromEveryRoadOfItsDesign) {
  ASSERT_EQ(allStyles().size(), 9u);
  for (const MapStyle& style : allStyles()) {
    SCOPED_TRACE(style.name);
    const mapkit::StyleSheet design = designOf(style);
    int roads = 0;
    // Only line layers drawn from the road source count as roads.
    for (const auto& layer : design.layers) {
      if (layer.sourceLayer != mapkit::SourceLayer::road || layer.type != mapkit::BaseLayerType::line)
        continue;
      ++roads;
      // Samples whole steps from minZoom up to maxZoom capped at 20; minZoom 12.5 with maxZoom 24
      // checks 12.5, 13.5 and so on through 19.5.
      for (double zoom = layer.minZoom; zoom <= std::min(layer.maxZoom, 20.0); zoom += 1) {
        // A layer with no line colour is compared as black.
        const ui::Color road = layer.color("line-color", zoom, ui::Color::black());
        EXPECT_GE(colourDistance(style.theme.routeColor, road), kMinimumRouteToRoadDistance)
            << layer.id << " at zoom " << zoom;
      }
    }
    // Stops a design with no road line layers, or an empty sheet, from passing unchecked.
    EXPECT_GT(roads, 0);
  }
}

}  // namespace
}  // namespace vendrosk
