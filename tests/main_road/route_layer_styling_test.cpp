/*
 * Checks the functions that turn a style URL into a route line layer, a route casing layer and a
 * waypoint symbol layer. A table of cases gives, for each URL, the colours, widths, opacities,
 * dash pattern and waypoint icon the builders must produce, and one parameterised test runs every
 * builder against each row. The table also has a URL outside the catalogue and an empty URL, and
 * both must fall back to the same plain look. The fixed tests check the waypoint filter, which map
 * view's style the icon is added to, and a missing icon asset. SetUp puts the main queue on a
 * virtual clock, and TearDown clears bundle image overrides and queued work so that no test
 * inherits another's state.
 */
#include "app/MapScreen/route_layer_styling.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Styles/style_catalogue.h"
#include "kits/map/expression.h"
#include "kits/navigation/ui/navigation_map_view.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/main_queue.h"

namespace vendrosk {
namespace {

using ui::Color;

// Builds a 390 by 844 map view whose location and progress publishers never emit and hand back an
// empty cancellable, so the layer builders can be called without any navigation feed.
std::shared_ptr<nav::NavigationMapView> makeMapView() {
  nav::Publisher<location::Location> noLocations([](auto) { return nav::Cancellable(); });
  nav::Publisher<nav::RouteProgress> noProgress([](auto) { return nav::Cancellable(); });
  return std::make_shared<nav::NavigationMapView>(noLocations, noProgress, ui::Rect{{0, 0}, {390, 844}});
}

class RouteLayerStylingTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::MainQueue::main().useVirtualClock(); }
  // Undoes any markImagePresent or markImageAbsent call and drops pending main-queue blocks;
  // without this, a later test would see a previous test's assets.
  void TearDown() override {
    foundation::Bundle::main().resetOverrides();
    foundation::MainQueue::main().clear();
  }
};

// Expected look of one style URL, taken from the catalogue values for each column.
struct LayerCase {
  const char* label;
  std::string url;
  Color mainColor;
  Color alternativeColor;
  double width;
  double opacity;
  // std::nullopt means a solid line, so the builder must leave lineDasharray unset rather than set
  // it to an empty pattern.
  std::optional<std::vector<double>> dashes;
  Color casingColor;
  double casingWidth;
  double casingOpacity;
  std::string waypointImage;
  double waypointSize;
};

class RouteLayerCasesTest : public RouteLayerStylingTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(RouteLayerCasesTest, LinesCasingsAndWaypointsFollowTheStyle) {
  const LayerCase& c = GetParam();
  auto mapView = makeMapView();

  // The two ids spell "main" in different forms, and both must get the main colour; width,
  // opacity, dashes, cap and join are the same values the alternatives get below.
  for (const std::string id : {"route.main.line", "nav-main-route"}) {
    auto line = themedRouteLineLayer(c.url, id, "route.main.source");
    EXPECT_EQ(line.id, id);
    EXPECT_EQ(line.source, "route.main.source");
    EXPECT_EQ(line.lineColor, c.mainColor) << id;
    EXPECT_EQ(line.lineWidth, c.width);
    EXPECT_EQ(line.lineOpacity, c.opacity);
    EXPECT_EQ(line.lineDasharray, c.dashes);
    EXPECT_EQ(line.lineCap, ui::LineCap::round);
    EXPECT_EQ(line.lineJoin, ui::LineJoin::round);
  }
  // "Main" (capital M) is not a main identifier: the test is case-sensitive.
  for (const std::string id : {"route.alt0.line", "route.Main.line"}) {
    auto line = themedRouteLineLayer(c.url, id, "route.alt0.source");
    EXPECT_EQ(line.lineColor, c.alternativeColor) << id;
    EXPECT_EQ(line.lineWidth, c.width);
    EXPECT_EQ(line.lineOpacity, c.opacity);
    EXPECT_EQ(line.lineDasharray, c.dashes);
  }
  // Main and alternative casings share one colour, width and opacity, and are never dashed, even
  // for the themes whose line is dashed.
  for (const std::string id : {"route.main.casing", "route.alt1.casing"}) {
    auto casing = themedRouteCasingLineLayer(c.url, id, "src");
    EXPECT_EQ(casing.lineColor, c.casingColor) << id;
    EXPECT_EQ(casing.lineWidth, c.casingWidth);
    EXPECT_EQ(casing.lineOpacity, c.casingOpacity);
    EXPECT_FALSE(casing.lineDasharray.has_value());
    EXPECT_EQ(casing.lineCap, ui::LineCap::round);
    EXPECT_EQ(casing.lineJoin, ui::LineJoin::round);
  }
  // The map view is passed because the builder may register the icon image on it; the waypoint
  // icon is anchored at its bottom and is drawn even when it overlaps other symbols.
  auto symbol = themedWaypointSymbolLayer(c.url, *mapView, "waypoints", "waypoint.source");
  EXPECT_EQ(symbol.id, "waypoints");
  EXPECT_EQ(symbol.source, "waypoint.source");
  EXPECT_EQ(symbol.iconImage, c.waypointImage);
  EXPECT_EQ(symbol.iconSize, c.waypointSize);
  EXPECT_EQ(symbol.iconAnchor, mapkit::IconAnchor::bottom);
  EXPECT_EQ(symbol.iconAllowOverlap, true);
  EXPECT_EQ(symbol.iconIgnorePlacement, true);
  // The delegates of the phone's and the car's maps answer with these, and with no circle.
  struct Answers : ThemedRouteLayers {
    std::string url;
    std::string routeLayerStyleURL() const override { return url; }
  } answers;
  answers.url = c.url;
  const auto line = answers.routeLineLayer(*mapView, "route.main", "route.main.source");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->lineColor, themedRouteLineLayer(c.url, "route.main", "route.main.source").lineColor);
  EXPECT_FALSE(answers.waypointCircleLayer(*mapView, "circles", "waypoint.source").has_value());
}

const std::string kBase = "mapbox://styles/morvena/";
// Each instance is named by its label through the lambda at the end, for example
// Styles/RouteLayerCasesTest.LinesCasingsAndWaypointsFollowTheStyle/Western.
INSTANTIATE_TEST_SUITE_P(
    Styles, RouteLayerCasesTest,
    ::testing::Values(
        LayerCase{"Western", kBase + "cmoz0wn5h002e01s77lge5s51", Color::rgba(0.78, 0.12, 0.10, 1),
                  Color::rgba(0.5, 0.5, 0.5, 0.6), 8, 0.95, std::vector<double>{1, 0.8, 2, 0.5, 1.5, 0.7},
                  Color::rgba(0.30, 0.05, 0.04, 0.90), 10, 0.7, "rdr2", 1.2},
        LayerCase{"SanAndreas", kBase + "cmoyza2np000x01s64wrx88mf", Color::rgba(1, 0.55, 0.10, 1),
                  Color::rgba(0.5, 0.5, 0.5, 0.6), 7, 0.95, std::nullopt, Color::rgba(0.06, 0.18, 0.06, 0.95),
                  9.5, 0.7, "general_waypoint", 0.6},
        LayerCase{"EightBit", kBase + "cmdnoyyhe00b001s86mut85ln", Color::rgba(1, 0.15, 0.15, 1),
                  Color::rgba(0.5, 0.5, 0.5, 0.6), 8, 1.0, std::vector<double>{3, 3},
                  Color::rgba(0.02, 0.02, 0.04, 1), 11, 0.7, "general_waypoint", 0.6},
        // Outside the catalogue the layers take a plain look, not entry 0's theme.
        LayerCase{"NoTheme", kBase + "unknown", Color::rgba(0, 122.0 / 255.0, 1),
                  Color::rgba(0.5, 0.5, 0.5, 0.7), 6, 1.0, std::nullopt, Color::rgba(1, 1, 1, 0.8), 8, 0.8,
                  "general_waypoint", 0.6},
        LayerCase{"EmptyURL", "", Color::rgba(0, 122.0 / 255.0, 1), Color::rgba(0.5, 0.5, 0.5, 0.7), 6, 1.0,
                  std::nullopt, Color::rgba(1, 1, 1, 0.8), 8, 0.8, "general_waypoint", 0.6}),
    [](const auto& info) { return std::string(info.param.label); });

// Only features whose waypointCompleted property is true are hidden; a false value, a missing
// property and unrelated properties all leave the waypoint drawn.
TEST_F(RouteLayerStylingTest, WaypointFilterHidesOnlyCompletedWaypoints) {
  auto mapView = makeMapView();
  auto symbol = themedWaypointSymbolLayer(allStyles()[0].url, *mapView, "waypoints", "src");
  ASSERT_TRUE(mapkit::isValidExpression(symbol.filter));

  struct FeatureCase {
    mapkit::Json properties;
    bool drawn;
  };
  const FeatureCase cases[] = {
      {{{"waypointCompleted", true}}, false},
      {{{"waypointCompleted", false}}, true},
      {mapkit::Json::object(), true},
      {{{"name", "destination"}}, true},
  };
  for (const auto& c : cases) {
    // The context holds a pointer to c.properties, which stays alive for the whole loop body that
    // uses it.
    mapkit::EvaluationContext context{&c.properties, 14};
    EXPECT_EQ(mapkit::passesFilter(symbol.filter, context), c.drawn) << c.properties.dump();
  }
}

// The icon image must be added to the style of the map view passed to the call and to no other
// view, and it must be added again on every call.
TEST_F(RouteLayerStylingTest, WaypointImageIsRegisteredOnTheAskingMapViewOnEveryQuestion) {
  auto asking = makeMapView();
  auto other = makeMapView();
  auto& style = asking->mapView()->map().style();
  // Without this mark the bundle would not provide "rdr2", and nothing would be registered.
  foundation::Bundle::main().markImagePresent("rdr2");

  themedWaypointSymbolLayer(allStyles()[0].url, *asking, "waypoints", "src");
  ASSERT_TRUE(style.imageExists("rdr2"));
  EXPECT_FALSE(other->mapView()->map().style().imageExists("rdr2"));
  const auto* image = style.image("rdr2");
  ASSERT_NE(image, nullptr);
  // The icon is registered as a full-colour image rather than an SDF, so the style cannot tint it,
  // and it has zero content insets.
  EXPECT_FALSE(image->sdf);
  EXPECT_EQ(image->contentInsets, ui::EdgeInsets{});

  // Asked again after the image went away (as a style reload does): registered afresh.
  ASSERT_TRUE(style.removeImage("rdr2"));
  themedWaypointSymbolLayer(allStyles()[0].url, *asking, "waypoints", "src");
  EXPECT_TRUE(style.imageExists("rdr2"));
}

// When the asset is missing the layer still refers to "general_waypoint" by name, and no image is
// added to the style.
TEST_F(RouteLayerStylingTest, MissingWaypointAssetStillNamesTheImage) {
  auto mapView = makeMapView();
  foundation::Bundle::main().markImageAbsent("general_waypoint");
  auto symbol = themedWaypointSymbolLayer(allStyles()[1].url, *mapView, "waypoints", "src");
  EXPECT_EQ(symbol.iconImage, "general_waypoint");
  EXPECT_FALSE(mapView->mapView()->map().style().imageExists("general_waypoint"));
}

}  // namespace
}  // namespace vendrosk
