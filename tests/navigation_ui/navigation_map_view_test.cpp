/*
 * Exercises NavigationMapView on the fixture's detour network: drawing and removing route layers,
 * fitting the camera in showcase, asking a delegate for each layer, reading appearance per idiom,
 * placing duration callouts, handing taps and long presses on, following provider locations and
 * drawing guidance overlays. Each test gets routes from routeBetween, which runs the provider's
 * routing to completion on the main queue, and a view from makeMapView, laid out in the phone
 * frame. RecordingDelegate logs every layer question and gesture, while SilentDelegate inherits
 * every default. The fixture's virtual clock drives animations and simulated drives, so tests
 * advance queue() to finish them.
 */
#include "kits/navigation/ui/navigation_map_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kits/navigation/simulated_drive_source.h"
#include "kits/navigation/ui/appearance_roles.h"
#include "kits/navigation/ui/formatting.h"
#include "navigation_ui_fixture.h"
#include "platform/location/geodesy.h"

namespace {

using nav::NavigationMapView;
using navuitest::NavigationUiTest;

// One layer question as the delegate got it: which hook asked (line, casing, symbol or circle),
// the layer id and source id offered, and the asking view. Tests use it to check that each
// question came from the right view about a source that already exists.
struct Question {
  std::string kind;
  std::string identifier;
  std::string source;
  const NavigationMapView* asker;
};

// Records every question and event; answers like the kit unless told to leave a layer out.
class RecordingDelegate : public nav::NavigationMapViewDelegate {
 public:
  // Logs the question, then defers to the base class, so the kit's default line layer is still
  // returned and drawn.
  std::optional<mapkit::LineLayer> routeLineLayer(NavigationMapView& view, const std::string& id,
                                                  const std::string& source) override {
    questions.push_back({"line", id, source, &view});
    return NavigationMapViewDelegate::routeLineLayer(view, id, source);
  }
  // Like the line hook: it logs, then returns the base class's default casing.
  std::optional<mapkit::LineLayer> routeCasingLineLayer(NavigationMapView& view, const std::string& id,
                                                        const std::string& source) override {
    questions.push_back({"casing", id, source, &view});
    return NavigationMapViewDelegate::routeCasingLineLayer(view, id, source);
  }
  // Answers with its own symbol layer on the offered id and source. The icon image "quest-pin"
  // lets the test find this answer among the runtime layers.
  std::optional<mapkit::SymbolLayer> waypointSymbolLayer(NavigationMapView& view, const std::string& id,
                                                         const std::string& source) override {
    questions.push_back({"symbol", id, source, &view});
    mapkit::SymbolLayer layer{.id = id, .source = source};
    layer.iconImage = "quest-pin";
    return layer;
  }
  // Answers none, so the view must add no circle layer; the layer-question test checks that no
  // CircleLayer is present.
  std::optional<mapkit::CircleLayer> waypointCircleLayer(NavigationMapView& view, const std::string& id,
                                                         const std::string& source) override {
    questions.push_back({"circle", id, source, &view});
    return std::nullopt;
  }
  // Gesture hooks only collect what they receive. The tap test compares these values with the
  // map's own projection of the tapped point.
  void didReceiveSingleTap(NavigationMapView&, location::Coordinate c) override { taps.push_back(c); }
  void didReceiveLongPress(NavigationMapView&, location::Coordinate c) override { longPresses.push_back(c); }
  void didSelectAlternativeRoute(NavigationMapView&, const nav::AlternativeRoute& a) override {
    selected.push_back(a);
  }

  std::vector<Question> questions;
  std::vector<location::Coordinate> taps, longPresses;
  std::vector<nav::AlternativeRoute> selected;
};

// Implements nothing: every layer is the kit's.
class SilentDelegate : public nav::NavigationMapViewDelegate {};

// Ids of the style's runtime layers in the order the style returns them. Tests treat a later index
// as drawn above.
std::vector<std::string> runtimeLayerIds(NavigationMapView& view) {
  std::vector<std::string> ids;
  for (const auto& layer : view.mapView()->map().style().runtimeLayers())
    ids.push_back(mapkit::layerId(layer));
  return ids;
}

// Returns the first runtime layer holding alternative T of the layer variant, or nullptr when no
// layer of that type is present.
template <typename T>
const T* layerOfType(NavigationMapView& view) {
  for (const auto& layer : view.mapView()->map().style().runtimeLayers()) {
    if (const T* typed = std::get_if<T>(&layer)) return typed;
  }
  return nullptr;
}

class NavigationMapViewTest : public NavigationUiTest {};

// The detour network must give exactly one alternative with a positive travel-time delta against
// the main route. Later callout tests index alternatives()[0] on this basis.
TEST_F(NavigationMapViewTest, DetourNetworkOffersOneAlternative) {
  const auto routes = routeBetween('A', 'D');
  ASSERT_EQ(routes.alternatives().size(), 1u);
  EXPECT_GT(routes.alternatives()[0].expectedTravelTimeDelta, 0);
}

TEST_F(NavigationMapViewTest, ShowcaseFitsEveryRouteInsideThePaddedView) {
  const auto routes = routeBetween('A', 'D');
  // Runs once drawn at once and once animated. The animated run must report a camera animation
  // until the clock passes the 1.0 s duration given to showcase.
  for (const bool animated : {false, true}) {
    SCOPED_TRACE(animated ? "animated" : "at once");
    auto view = makeMapView();
    auto& map = view->mapView()->map();
    view->showcase(routes, {}, {nav::RouteAnnotationKind::relativeDurationsOnAlternative}, animated, 1.0);
    EXPECT_EQ(map.isCameraAnimating(), animated);
    if (animated) queue().advance(1.0);
    EXPECT_FALSE(map.isCameraAnimating());

    const ui::Rect area = view->showcaseArea();
    EXPECT_EQ(area, view->bounds().inset(view->showcaseEdgeInsets()));  // no safe area off screen
    // Screen-space extent of every route vertex, kept so the fit can be checked as tight and not
    // merely contained.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& route : routes.allRoutes()) {
      for (const auto& c : route->geometry) {
        const ui::Point p = map.point(c);
        // Half-point slack absorbs rounding in the coordinate-to-point projection.
        EXPECT_GE(p.x, area.minX() - 0.5);
        EXPECT_LE(p.x, area.maxX() + 0.5);
        EXPECT_GE(p.y, area.minY() - 0.5);
        EXPECT_LE(p.y, area.maxY() + 0.5);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
        maxY = std::max(maxY, p.y);
      }
    }
    // Fitted, not merely visible: the routes fill the padded area along one axis, less the room
    // kept for their callouts and ends.
    EXPECT_TRUE(maxX - minX > area.size.width * 0.6 || maxY - minY > area.size.height * 0.6)
        << maxX - minX << " x " << maxY - minY << " in " << area.size.width << " x " << area.size.height;
    // Each callout frame must also lie inside the area; negative insets grow the rect by half a
    // point on every side.
    for (const auto& annotation : view->routeAnnotations()) {
      const ui::Rect callout = view->calloutFrame(annotation);
      EXPECT_TRUE(area.inset({-0.5, -0.5, -0.5, -0.5}).contains(callout.origin) &&
                  area.inset({-0.5, -0.5, -0.5, -0.5}).contains({callout.maxX(), callout.maxY()}))
          << annotation.text;
    }
  }
}

TEST_F(NavigationMapViewTest, ShowDrawsWithoutMovingTheCameraAndRemoveClearsEverything) {
  const auto routes = routeBetween('A', 'D');
  auto view = makeMapView();
  auto& style = view->mapView()->map().style();
  const auto cameraBefore = view->mapView()->map().cameraState();
  // Counts the layers already in the style, so the checks measure only what show adds and
  // removeRoutes takes away.
  const auto layersBefore = style.runtimeLayers().size();

  view->show(routes, {nav::RouteAnnotationKind::relativeDurationsOnAlternative});
  EXPECT_EQ(view->mapView()->map().cameraState(), cameraBefore);
  EXPECT_EQ(style.runtimeLayers().size(),
            layersBefore + 6);  // two casings, two lines, waypoint circle and icon
  EXPECT_TRUE(view->routes().has_value());
  EXPECT_FALSE(view->routeAnnotations().empty());

  view->removeRoutes();
  EXPECT_EQ(style.runtimeLayers().size(), layersBefore);
  // No layer whose id contains "navigation." may survive removal, and neither may the route or
  // waypoint source.
  for (const auto& id : runtimeLayerIds(*view)) EXPECT_EQ(id.find("navigation."), std::string::npos) << id;
  EXPECT_FALSE(style.sourceExists("navigation.route.main"));
  EXPECT_FALSE(style.sourceExists("navigation.waypoints"));
  EXPECT_FALSE(view->routes().has_value());
  EXPECT_TRUE(view->routeAnnotations().empty());

  // Drawing again after a removal works, and showing twice does not stack layers.
  view->show(routes);
  // A second show must replace the first show's layers; the count stays at six above the starting
  // count rather than twelve.
  view->show(routes);
  EXPECT_EQ(style.runtimeLayers().size(), layersBefore + 6);
}

TEST_F(NavigationMapViewTest, LayerQuestionsNameTheMainRouteAndAddOnlyTheAnswers) {
  const auto routes = routeBetween('A', 'D');
  auto view = makeMapView();
  auto delegate = std::make_shared<RecordingDelegate>();
  view->setDelegate(delegate);
  // Showcase draws the routes, asking the delegate once for each layer it would add.
  view->showcase(routes);

  std::vector<std::string> lineIds;
  int casings = 0, symbols = 0, circles = 0;
  // Every question must come from this view and name a source already in the style, so sources are
  // added before their layers are asked for.
  for (const auto& q : delegate->questions) {
    EXPECT_EQ(q.asker, view.get());
    EXPECT_TRUE(view->mapView()->map().style().sourceExists(q.source)) << q.source;
    if (q.kind == "line") lineIds.push_back(q.identifier);
    casings += q.kind == "casing";
    symbols += q.kind == "symbol";
    circles += q.kind == "circle";
  }
  // Two routes give two line and two casing questions, and the waypoints give one symbol and one
  // circle question. Exactly one line id names the main route.
  ASSERT_EQ(lineIds.size(), 2u);
  EXPECT_EQ(casings, 2);
  EXPECT_EQ(symbols, 1);
  EXPECT_EQ(circles, 1);
  EXPECT_EQ(std::count_if(lineIds.begin(), lineIds.end(),
                          [](const std::string& id) { return id.find("main") != std::string::npos; }),
            1);

  // The main line draws above the alternative's; the circle answer "none" adds nothing; the
  // custom symbol layer is added as answered.
  const auto ids = runtimeLayerIds(*view);
  // Finds the main route's line by an id containing both "main" and "line".
  const auto mainLine = std::find_if(ids.begin(), ids.end(), [](const std::string& id) {
    return id.find("main") != std::string::npos && id.find("line") != std::string::npos;
  });
  // Takes the line question whose id lacks "main", which is the alternative's, and finds it in the
  // runtime order.
  const auto altLine =
      std::find(ids.begin(), ids.end(), *std::find_if(lineIds.begin(), lineIds.end(), [](const auto& id) {
                  return id.find("main") == std::string::npos;
                }));
  ASSERT_NE(mainLine, ids.end());
  ASSERT_NE(altLine, ids.end());
  // A later index means drawn above, so the main line covers the alternative where they overlap.
  EXPECT_GT(mainLine - ids.begin(), altLine - ids.begin());
  EXPECT_EQ(layerOfType<mapkit::CircleLayer>(*view), nullptr);
  ASSERT_NE(layerOfType<mapkit::SymbolLayer>(*view), nullptr);
  EXPECT_EQ(layerOfType<mapkit::SymbolLayer>(*view)->iconImage, "quest-pin");

  // Every show asks again.
  const auto asked = delegate->questions.size();
  view->show(routes);
  EXPECT_EQ(delegate->questions.size(), 2 * asked);
}

TEST_F(NavigationMapViewTest, WithoutAnswersTheKitsOwnLayersAreDrawn) {
  const auto routes = routeBetween('A', 'D');
  // The colours are written before the views are made, since a view reads its appearance when it
  // is created.
  const ui::AppearanceKey phone{std::string(nav::appearance_role::kNavigationMapView),
                                ui::UserInterfaceIdiom::phone};
  ui::AppearanceStore::shared().set(phone, nav::appearance_slot::kWaypointColor, ui::Color::rgba(1, 0, 0));
  ui::AppearanceStore::shared().set(phone, nav::appearance_slot::kAlternativeRouteColor,
                                    ui::Color::rgba(0, 1, 0));

  auto noDelegate = makeMapView();
  auto silent = makeMapView();
  auto silentDelegate = std::make_shared<SilentDelegate>();
  silent->setDelegate(silentDelegate);
  // Both a view with no delegate and one whose delegate inherits every default must draw the kit's
  // layers in the configured colours.
  for (const auto& view : {noDelegate, silent}) {
    view->showcase(routes);
    const auto* circle = layerOfType<mapkit::CircleLayer>(*view);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->circleColor, ui::Color::rgba(1, 0, 0));
    const auto* symbol = layerOfType<mapkit::SymbolLayer>(*view);
    ASSERT_NE(symbol, nullptr);
    ASSERT_TRUE(symbol->iconImage.has_value());
    // The default symbol's icon image must already be registered in the style.
    EXPECT_TRUE(view->mapView()->map().style().imageExists(*symbol->iconImage));
    // The default symbol layer hides waypoints whose waypointCompleted property is true.
    EXPECT_EQ(symbol->filter, mapkit::Json::parse(R"(["!=", ["get", "waypointCompleted"], true])"));
    // Colours of the line layers whose ids end in ".line", in runtime order. The expected order is
    // the alternative's configured green first, then the main route's fixed colour.
    std::vector<std::optional<ui::Color>> lineColours;
    for (const auto& layer : view->mapView()->map().style().runtimeLayers()) {
      if (const auto* line = std::get_if<mapkit::LineLayer>(&layer); line && line->id.ends_with(".line")) {
        lineColours.push_back(line->lineColor);
      }
    }
    EXPECT_EQ(lineColours,
              (std::vector<std::optional<ui::Color>>{ui::Color::rgba(0, 1, 0), nav::kMainRouteLineColor}));
  }
}

TEST_F(NavigationMapViewTest, AppearanceIsReadPerIdiomWhenTheViewIsCreated) {
  auto& store = ui::AppearanceStore::shared();
  // Made before any setting, so it keeps the default casing colour; this shows that appearance is
  // read only when a view is created.
  const auto before = makeMapView();
  const std::string role(nav::appearance_role::kNavigationMapView);
  store.set({role, ui::UserInterfaceIdiom::phone}, nav::appearance_slot::kRouteCasingColor,
            ui::Color::rgba(0.3, 0.05, 0.04, 0.9));
  store.set({role, ui::UserInterfaceIdiom::carPlay}, nav::appearance_slot::kRouteCasingColor,
            ui::Color::rgba(0, 0, 1));

  EXPECT_EQ(before->appearance().routeCasingColor, nav::NavigationMapViewAppearance{}.routeCasingColor);
  // Each idiom gets only its own setting. Pad has none and falls back to the default.
  EXPECT_EQ(makeMapView()->appearance().routeCasingColor, ui::Color::rgba(0.3, 0.05, 0.04, 0.9));
  EXPECT_EQ(makeMapView(ui::UserInterfaceIdiom::carPlay)->appearance().routeCasingColor,
            ui::Color::rgba(0, 0, 1));
  EXPECT_EQ(makeMapView(ui::UserInterfaceIdiom::pad)->appearance().routeCasingColor,
            nav::NavigationMapViewAppearance{}.routeCasingColor);
}

TEST_F(NavigationMapViewTest, CalloutsGiveEachAlternativesRelativeTime) {
  const auto routes = routeBetween('A', 'D');
  auto view = makeMapView();
  view->showcase(routes, {}, {nav::RouteAnnotationKind::relativeDurationsOnAlternative});
  // One callout for the main route and one for the alternative, main first and marked selected.
  ASSERT_EQ(view->routeAnnotations().size(), 2u);
  const auto& main = view->routeAnnotations()[0];
  const auto& alternative = view->routeAnnotations()[1];
  EXPECT_TRUE(main.selected);
  EXPECT_FALSE(alternative.selected);
  EXPECT_EQ(alternative.alternativeIndex, 0u);
  // The alternative's text is its travel-time delta against the main route, formatted by
  // formatDurationDelta.
  EXPECT_EQ(alternative.text, nav::formatDurationDelta(routes.alternatives()[0].expectedTravelTimeDelta));
  // The alternative's callout sits on its detour, south of the straight street.
  EXPECT_LT(alternative.coordinate.latitude, roads_.at.at('B').latitude - 1e-5);

  // No kind asked: no callouts; branch callouts only while guiding with the flag on.
  view->showcase(routes);
  // Showcase with no annotation kinds clears the callouts left by the earlier call.
  EXPECT_TRUE(view->routeAnnotations().empty());
  view->setShowsRelativeDurationsOnAlternativeBranches(true);
  // The branch flag alone adds nothing until the view is guiding.
  EXPECT_TRUE(view->routeAnnotations().empty());
  view->setGuiding(true);
  // Guiding with the flag gives a single callout at the branch point, which lies at B, where the
  // detour leaves the straight street.
  ASSERT_EQ(view->routeAnnotations().size(), 1u);
  const auto& branch = view->routeAnnotations()[0];
  EXPECT_EQ(branch.placement, nav::RouteAnnotation::Placement::branchPoint);
  EXPECT_NEAR(branch.coordinate.latitude, roads_.at.at('B').latitude, 1e-6);
  EXPECT_NEAR(branch.coordinate.longitude, roads_.at.at('B').longitude, 1e-6);
}

TEST_F(NavigationMapViewTest, TapsReachTheDelegateWithTheirCoordinate) {
  const auto routes = routeBetween('A', 'D');
  auto view = makeMapView();
  auto delegate = std::make_shared<RecordingDelegate>();
  view->setDelegate(delegate);
  view->showcase(routes);
  auto& map = view->mapView()->map();
  auto& gestures = view->mapView()->gestures();

  // Far from every route: a plain tap and a long press.
  const ui::Point empty{20, 120};
  gestures.reportSingleTap(empty);
  gestures.reportLongPress(empty);
  ASSERT_EQ(delegate->taps.size(), 1u);
  ASSERT_EQ(delegate->longPresses.size(), 1u);
  // The delegate receives the map's own unprojection of the tapped point, to within 1e-9 degrees.
  EXPECT_NEAR(delegate->taps[0].latitude, map.coordinate(empty).latitude, 1e-9);
  EXPECT_NEAR(delegate->longPresses[0].longitude, map.coordinate(empty).longitude, 1e-9);
  EXPECT_TRUE(delegate->selected.empty());

  // On the detour: the alternative is selected instead of a tap.
  const auto onDetour = map.point(location::interpolate(roads_.at.at('E'), roads_.at.at('F'), 0.5));
  // A few points off the line, so a tap near the alternative selects it, not only a tap right on
  // it.
  gestures.reportSingleTap(ui::Point{onDetour.x + 4, onDetour.y - 3});
  // The selection replaces the tap report, so the tap count stays at one.
  EXPECT_EQ(delegate->taps.size(), 1u);
  ASSERT_EQ(delegate->selected.size(), 1u);
  EXPECT_EQ(delegate->selected[0].route, routes.alternatives()[0].route);

  // The delegate is held weakly.
  delegate.reset();
  // The test's only owner is gone, so this tap has no delegate to reach; the test only requires
  // the call to complete.
  gestures.reportSingleTap(empty);
}

TEST_F(NavigationMapViewTest, FollowsTheProvidersLocationsAndKeepsThePuck) {
  auto view = makeMapView();
  EXPECT_FALSE(view->latestLocation().has_value());
  // Starts a free-drive session, so the pushed location flows through the location-matching stream
  // the view was built on.
  provider_->tripSession().startFreeDrive();
  provider_->pushLocation(location::Location(roads_.at.at('C')));
  // Locations reach the view through the main queue, which must run before latestLocation is set.
  queue().runUntilIdle();
  ASSERT_TRUE(view->latestLocation().has_value());
  EXPECT_NEAR(view->latestLocation()->coordinate.latitude, roads_.at.at('C').latitude, 1e-6);

  auto puck = mapkit::Puck2DConfiguration::makeDefault();
  puck.scale = 3;
  // setPuckType must both keep the configuration and pass it to the map view's location component.
  view->setPuckType(puck);
  EXPECT_EQ(view->puckType(), mapkit::PuckType(puck));
  EXPECT_EQ(view->mapView()->location().puckType(), mapkit::PuckType(puck));
}

TEST_F(NavigationMapViewTest, GuidanceDrawsTheNextManeuverAndCompletesReachedWaypoints) {
  const auto routes = routeBetween('A', 'F');
  auto view = makeMapView();
  auto& style = view->mapView()->map().style();
  view->show(routes);
  view->setGuiding(true);
  provider_->tripSession().startActiveGuidance(routes);
  // A simulated drive along the main route feeds locations. After 3 s the next manoeuvre is still
  // the turn at B.
  provider_->setLocationSource(std::make_shared<nav::SimulatedDriveSource>(routes.mainRoute()));
  queue().advance(3);

  // The arrow runs through the turn at B, in the arrow colours.
  const auto* arrow = style.layer("navigation.maneuver-arrow.fill");
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(std::get<mapkit::LineLayer>(*arrow).lineColor, view->appearance().maneuverArrowColor);
  // The arrow source's first feature is a LineString; one vertex within a metre of B shows it runs
  // through the turn.
  const auto& line =
      std::get<mapkit::LineString>(style.source("navigation.maneuver-arrow")->features.at(0).geometry);
  EXPECT_TRUE(std::any_of(line.begin(), line.end(), [&](const location::Coordinate& c) {
    return location::distanceMeters(c, roads_.at.at('B')) < 1;
  }));
  // Reads the waypointCompleted flag of the first feature in the waypoint source, with false when
  // the property is absent.
  auto destinationCompleted = [&] {
    return style.source("navigation.waypoints")->features.at(0).properties.value("waypointCompleted", false);
  };
  EXPECT_FALSE(destinationCompleted());

  // Another 600 s on the clock is enough for the simulated drive to reach F.
  queue().advance(600);
  EXPECT_TRUE(destinationCompleted());
  view->setGuiding(false);
  // Leaving guidance removes both the arrow layer and its source.
  EXPECT_FALSE(style.layerExists("navigation.maneuver-arrow.fill"));
  EXPECT_FALSE(style.sourceExists("navigation.maneuver-arrow"));
  // Detaches the simulated source so it feeds no locations after the test.
  provider_->setLocationSource(nullptr);
}

}  // namespace
