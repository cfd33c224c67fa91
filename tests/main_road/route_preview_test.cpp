/*
 * Drives the main map screen through route previews with the MainRoadTest fixture. A long press, a
 * tap, the drop-waypoint button or a direct request picks a destination; the tests then check the
 * route request sent, the previewed routes, the themed layers drawn, the camera fit, the button
 * row, the failure alert, the copy sent to the car and the analytics events. Most tests first take
 * a fix with mapWithFixAt and only then pick a destination. Route results and redraws arrive
 * through the main queue, so each test advances the clock or runs the queue before it asserts. The
 * lineLayer helper finds a route's drawn line among the style's runtime layers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "main_road/main_road_fixture.h"
#include "platform/location/geodesy.h"

namespace vendrosk::testing {
namespace {

using Kind = testsupport::CarPlayRequest::Kind;

// The drawn line (not the casing) of the route whose layer id holds `needle`.
const mapkit::LineLayer* lineLayer(const mapkit::Style& style, const std::string& needle) {
  // Walks the runtime layers in order and returns the first line layer whose id contains needle
  // but not "casing"; it returns nullptr when no route is drawn, as after a style reload.
  for (const auto& layer : style.runtimeLayers()) {
    const auto* line = std::get_if<mapkit::LineLayer>(&layer);
    if (line && line->id.find(needle) != std::string::npos && line->id.find("casing") == std::string::npos) {
      return line;
    }
  }
  return nullptr;
}

// Without a usable fix, both gestures only record the pending destination and log route_requested;
// no route request, routes, alert, button row or car request may follow.
TEST_F(MainRoadTest, WithoutAFixATapOrLongPressOnlyLogsAndRemembersTheDestination) {
  // The phone has lost its fix: the last thing it reported is no usable location (a map screen
  // opened now shows the last known fix, and earlier tests of this process left one).
  location::Location lost(kPlaces.at("port"));
  // A negative horizontal accuracy is what makes this reported location unusable as a fix.
  lost.horizontalAccuracy = -1;
  deliver(lost);
  // Each pass launches a fresh screen; the app reset and queue clear at the end of the pass keep
  // the tap pass from seeing the long press pass's screen.
  for (bool longPress : {false, true}) {
    SCOPED_TRACE(longPress ? "long press" : "tap");
    auto& screen = launchToMap();
    AdvancedViewControllerTestApi inside(screen);
    const auto requestsBefore = routeRequests->requests().size();
    if (longPress) {
      longPressOn(kPlaces.at("casino"));
    } else {
      // The tap path centres the camera on the place at zoom 16 and lays out the window so that
      // map().point gives the current screen point, then advances one second to let the tap
      // settle.
      map().setCamera(mapkit::CameraOptions{.center = kPlaces.at("casino"), .zoom = 16});
      window().layoutNow();
      ui::TouchInjector(window()).tap(map().point(kPlaces.at("casino")));
      advance(1);
    }

    ASSERT_TRUE(inside.pendingDestinationCoordinate());
    const auto pressed = *inside.pendingDestinationCoordinate();
    // The pressed coordinate is converted back from a screen point, so it only has to land within
    // 5 metres of the place.
    EXPECT_LT(location::distanceMeters(pressed, kPlaces.at("casino")), 5.0);
    EXPECT_EQ(lastEvent("route_requested"), (analytics::Parameters{{"destination_lat", pressed.latitude},
                                                                   {"destination_lng", pressed.longitude},
                                                                   {"map_style", allStyles()[0].url}}));
    EXPECT_FALSE(screen.navigationRoutes());
    EXPECT_EQ(screen.presentedViewController(), nullptr);
    EXPECT_TRUE(inside.buttonStackView()->isHidden());
    // The count is compared with the count before the gesture, because requests made earlier by
    // the fixture also stay in the log.
    EXPECT_EQ(routeRequests->requests().size(), requestsBefore);
    EXPECT_TRUE(carPlayRequests->requests().empty());
    app.reset();
    queue().clear();
  }
}

// With a fix, a long press requests routes, shows them with alternatives on the map view, hides
// the browsing controls, fits the camera and sends the car one preview of the same routes.
TEST_F(MainRoadTest, ALongPressPreviewsThemedRoutesFitsTheCameraAndMirrorsThemOnTheCar) {
  auto& screen = mapWithFixAt("stadium");
  AdvancedViewControllerTestApi inside(screen);
  longPressOn(kPlaces.at("casino"));

  ASSERT_TRUE(screen.navigationRoutes());
  const auto& routes = *screen.navigationRoutes();
  ASSERT_FALSE(routes.alternatives().empty());
  EXPECT_EQ(screen.navigationMapView()->routes(), routes);

  // Origin "user" at the fix; driving with traffic.
  const auto& request = routeRequests->requests().back();
  // A request has exactly two waypoints: an origin named "user" at the fix and an unnamed
  // destination.
  ASSERT_EQ(request.waypoints.size(), 2u);
  EXPECT_EQ(request.waypoints[0].name, "user");
  EXPECT_EQ(request.waypoints[0].coordinate, kPlaces.at("stadium"));
  EXPECT_FALSE(request.waypoints[1].name);
  EXPECT_EQ(request.profileIdentifier, "mapbox/driving-traffic");

  // The row with Save-quest first; browsing controls hidden; follow mode off.
  EXPECT_FALSE(inside.buttonStackView()->isHidden());
  ASSERT_TRUE(inside.saveWaypointButton());
  // The row must hold three views with Save Quest first and Start second; the third view is not
  // checked here.
  const auto& row = inside.buttonStackView()->arrangedSubviews();
  ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(row[0], inside.saveWaypointButton());
  EXPECT_EQ(row[1], inside.startButton());
  EXPECT_EQ(inside.saveWaypointButton()->title(), "Save Quest");
  EXPECT_TRUE(inside.searchBarContainer()->isHidden());
  EXPECT_TRUE(inside.centerCursorView()->isHidden());
  EXPECT_TRUE(inside.waypointButton()->isHidden());
  EXPECT_FALSE(inside.isFollowingUser());

  // Dressed in the Western theme: dashed red main line over a dark casing, gray alternatives.
  const auto& style = map().style();
  const auto* main = lineLayer(style, "main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->lineColor, allStyles()[0].theme.routeColor);
  EXPECT_EQ(main->lineDasharray, allStyles()[0].theme.routeDashPattern);
  // Alternatives are found by their gray colour rather than by id, and no runtime layer of any
  // kind may be a circle layer.
  bool sawAlternative = false;
  for (const auto& layer : style.runtimeLayers()) {
    if (const auto* line = std::get_if<mapkit::LineLayer>(&layer);
        line && line->lineColor == ui::Color::rgba(0.5, 0.5, 0.5, 0.6)) {
      sawAlternative = true;
    }
    EXPECT_FALSE(std::holds_alternative<mapkit::CircleLayer>(layer)) << mapkit::layerId(layer);
  }
  EXPECT_TRUE(sawAlternative);
  // Relative-time callouts on the alternatives.
  EXPECT_TRUE(std::any_of(screen.navigationMapView()->routeAnnotations().begin(),
                          screen.navigationMapView()->routeAnnotations().end(),
                          [](const nav::RouteAnnotation& a) { return a.alternativeIndex.has_value(); }));
  // The camera jumped to show every route.
  const ui::Rect bounds = screen.navigationMapView()->bounds();
  // Only the two ends of each route are checked here; the safe-area test below checks every point.
  for (const auto& route : routes.allRoutes()) {
    for (const auto& c : {route->geometry.front(), route->geometry.back()}) {
      const ui::Point p = map().point(c);
      EXPECT_TRUE(p.x >= 0 && p.x <= bounds.size.width && p.y >= 0 && p.y <= bounds.size.height);
    }
  }
  // The fit must be a jump, so no camera animation may still be running when the assertions run.
  EXPECT_FALSE(map().isCameraAnimating());

  // The car previews the same set.
  ASSERT_EQ(carPlayKinds(), std::vector<Kind>{Kind::previewRoutes});
  EXPECT_EQ(carPlayRequests->requests()[0].routes, routes);
}

// Allows half a point of slack on each edge so that rounding in layout does not fail a fit that is
// exact.
bool within(const ui::Rect& outer, const ui::Rect& inner) {
  constexpr double slack = 0.5;
  return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
         inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
}

// The preview camera keeps every route, its ends and its callouts clear of the controls over the map.
TEST_F(MainRoadTest, APreviewFitsRoutesEndsAndCalloutsInsideTheSafeAreaClearOfTheControls) {
  auto& screen = mapWithFixAt("stadium");
  AdvancedViewControllerTestApi inside(screen);
  const auto mapView = screen.navigationMapView();
  // Each place is previewed in turn on the same screen, so every long press replaces the previous
  // preview.
  for (const char* place : {"larvotto", "casino", "palace"}) {
    SCOPED_TRACE(place);
    longPressOn(kPlaces.at(place));
    window().layoutNow();
    ASSERT_TRUE(screen.navigationRoutes());
    // The map view fills the window, so its coordinates are the window's.
    ASSERT_EQ(windowFrame(*mapView), window().bounds());
    const ui::Rect area = mapView->showcaseArea();
    // The showcase area must stay inside the window with 47 points cut off the top and 34 off the
    // bottom.
    EXPECT_TRUE(within(window().bounds().inset({47, 0, 34, 0}), area));
    // The area must also miss every control laid over the map: the style pill, the HUD, the button
    // row and the action buttons.
    for (const auto& control : std::initializer_list<std::shared_ptr<ui::View>>{
             inside.stylePillView(), inside.hudView(), inside.buttonStackView(),
             inside.actionButtonsStack()}) {
      SCOPED_TRACE(control->debugName());
      EXPECT_FALSE(windowFrame(*control).intersects(area));
    }
    for (const auto& route : screen.navigationRoutes()->allRoutes()) {
      for (const auto& c : route->geometry) {
        const ui::Point p = map().point(c);
        ASSERT_TRUE(area.contains(p)) << p.x << ", " << p.y;
      }
    }
    // The destination pin stands above the last point; the puck lies around the first.
    const auto& main = *screen.navigationRoutes()->mainRoute();
    const ui::Point end = map().point(main.geometry.back()), start = map().point(main.geometry.front());
    // The pin box is 24 wide and 34 tall with its bottom on the end point; an end at (200, 300)
    // gives x from 188 to 212 and y from 266 to 300. The puck box below is 24 by 24, centred on
    // the start.
    EXPECT_TRUE(within(area, ui::Rect::make(end.x - 12, end.y - 34, 24, 34)));
    EXPECT_TRUE(within(area, ui::Rect::make(start.x - 12, start.y - 12, 24, 24)));
    for (const auto& annotation : mapView->routeAnnotations()) {
      EXPECT_TRUE(within(area, mapView->calloutFrame(annotation))) << annotation.text;
    }
  }
}

// The drop-waypoint button routes to the coordinate under the centre of the map view's bounds,
// recomputed here after the camera is moved to the palace.
TEST_F(MainRoadTest, TheDropWaypointButtonRoutesToTheMiddleOfTheMap) {
  auto& screen = mapWithFixAt("stadium");
  AdvancedViewControllerTestApi inside(screen);
  map().setCamera(mapkit::CameraOptions{.center = kPlaces.at("palace"), .zoom = 16});
  window().layoutNow();
  const ui::Rect bounds = screen.navigationMapView()->mapView()->bounds();
  const auto middle = map().coordinate({bounds.midX(), bounds.midY()});
  // A name is staged before the tap, and the test expects the drop to leave the pending
  // destination unnamed.
  inside.nameNextDestination("somewhere named");

  ui::simulateTap(*inside.waypointButton());
  queue().runUntilIdle();

  const auto names = eventNames();
  const auto drop = std::find(names.begin(), names.end(), "waypoint_drop_tapped");
  ASSERT_NE(drop, names.end());
  // route_requested must be the very next event after waypoint_drop_tapped.
  EXPECT_EQ(*(drop + 1), "route_requested");
  EXPECT_EQ(lastEvent("waypoint_drop_tapped"),
            (analytics::Parameters{{"map_style", allStyles()[0].url},
                                   {"destination_lat", middle.latitude},
                                   {"destination_lng", middle.longitude}}));
  EXPECT_EQ(inside.pendingDestinationCoordinate(), middle);
  EXPECT_FALSE(inside.pendingDestinationName());
  const auto& request = routeRequests->requests().back();
  EXPECT_EQ(request.waypoints.back().coordinate, middle);
  EXPECT_TRUE(screen.navigationRoutes());
}

// A second result during a preview replaces the routes and clears the staged name, but reuses the
// same Save Quest button, keeps three views in the row and sends the car a second preview.
TEST_F(MainRoadTest, ASecondResultDuringAPreviewReplacesTheRoutesButKeepsOneSaveQuestButton) {
  auto& screen = mapWithFixAt("stadium");
  AdvancedViewControllerTestApi inside(screen);
  inside.nameNextDestination("Casino");
  requestAndWait(kPlaces.at("casino"));
  ASSERT_TRUE(screen.navigationRoutes());
  const auto first = *screen.navigationRoutes();
  const auto button = inside.saveWaypointButton();
  EXPECT_EQ(inside.pendingDestinationName(), "Casino");

  // A tap on the map names nothing, whatever the previous destination was called.
  longPressOn(kPlaces.at("larvotto"));
  ASSERT_TRUE(screen.navigationRoutes());
  EXPECT_NE(*screen.navigationRoutes(), first);
  EXPECT_FALSE(inside.pendingDestinationName());
  EXPECT_EQ(inside.saveWaypointButton(), button);
  EXPECT_EQ(inside.buttonStackView()->arrangedSubviews().size(), 3u);
  EXPECT_FALSE(inside.buttonStackView()->isHidden());
  EXPECT_EQ(carPlayKinds(), (std::vector<Kind>{Kind::previewRoutes, Kind::previewRoutes}));
}

// A failed request to kSea leaves the old preview on screen and on the map view while the pending
// coordinate moves to kSea; it logs one line and shows a single-action alert, and sends the car
// nothing new.
TEST_F(MainRoadTest, AFailureDuringAPreviewKeepsTheOldRoutesAndShowsTheAlert) {
  auto& screen = mapWithFixAt("stadium");
  AdvancedViewControllerTestApi inside(screen);
  requestAndWait(kPlaces.at("casino"));
  ASSERT_TRUE(screen.navigationRoutes());
  const auto previewed = *screen.navigationRoutes();
  // The logs are cleared here so that only the failure's output is compared below.
  env.logs.clear();

  requestAndWait(kSea);
  EXPECT_EQ(screen.navigationRoutes(), previewed);
  EXPECT_EQ(screen.navigationMapView()->routes(), previewed);
  EXPECT_EQ(inside.pendingDestinationCoordinate(), kSea);
  EXPECT_FALSE(inside.buttonStackView()->isHidden());
  EXPECT_EQ(env.logs.standardOutput(), std::vector<std::string>{"No road near the destination"});
  auto alert = presentedAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "No Route");
  EXPECT_EQ(alert->message(), "A route to this place could not be found. Try another destination.");
  EXPECT_EQ(alert->preferredStyle(), ui::AlertControllerStyle::alert);
  ASSERT_EQ(alert->actions().size(), 1u);
  EXPECT_EQ(alert->actions()[0].title, "OK");
  EXPECT_EQ(alert->actions()[0].style, ui::AlertActionStyle::defaultStyle);
  EXPECT_EQ(carPlayKinds(), std::vector<Kind>{Kind::previewRoutes});

  // OK closes the alert over the preview, which stays as it was.
  ASSERT_TRUE(alert->simulateTapAction("OK"));
  advance(1);
  EXPECT_EQ(screen.presentedViewController(), nullptr);
  EXPECT_EQ(screen.navigationRoutes(), previewed);
  EXPECT_FALSE(inside.buttonStackView()->isHidden());
}

// Both requests are still queued when the app is reset; running the queue afterwards must only
// print the failure line and must not touch the screen that is gone.
TEST_F(MainRoadTest, AResultForAScreenThatIsGoneIsDropped) {
  auto& screen = mapWithFixAt("stadium");
  AdvancedViewControllerTestApi inside(screen);
  for (const auto destination : {kPlaces.at("casino"), kSea}) {
    inside.requestRoute(destination.latitude, destination.longitude);
  }
  env.logs.clear();
  app.reset();  // the screen goes with its window
  queue().runUntilIdle();
  // The failure is still written out; nothing else happens.
  EXPECT_EQ(env.logs.standardOutput(), std::vector<std::string>{"No road near the destination"});
}

// Tapping an alternative on the map makes it the main route, updates the map view and sends the
// car a second preview, without counting as a new destination.
TEST_F(MainRoadTest, TappingAnAlternativeMakesItTheMainRouteAndTheCarFollows) {
  auto& screen = mapWithFixAt("stadium");
  longPressOn(kPlaces.at("palace"));
  ASSERT_TRUE(screen.navigationRoutes());
  const auto original = *screen.navigationRoutes();
  ASSERT_FALSE(original.alternatives().empty());
  const auto& alternative = original.alternatives().front();

  // A point of the alternative well away, on screen, from every other route and callout.
  const auto mapView = screen.navigationMapView();
  // Chooses the alternative's point that lies farthest on screen from every other route's points;
  // a point inside any callout other than the one for alternative 0 scores zero.
  ui::Point target{};
  double best = 0;
  for (const auto& c : alternative.route->geometry) {
    const ui::Point p = map().point(c);
    double nearest = 1e9;
    for (const auto& route : original.allRoutes()) {
      if (route == alternative.route) continue;
      for (const auto& m : route->geometry) {
        const ui::Point q = map().point(m);
        nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
      }
    }
    for (const auto& annotation : mapView->routeAnnotations()) {
      if (annotation.alternativeIndex != 0u && mapView->calloutFrame(annotation).contains(p)) nearest = 0;
    }
    if (nearest > best) best = nearest, target = p;
  }
  // At least 30 points of clearance, so the tap can only land on this alternative.
  ASSERT_GT(best, 30);
  ui::TouchInjector(window()).tap(target);
  advance(1);

  ASSERT_TRUE(screen.navigationRoutes());
  EXPECT_EQ(screen.navigationRoutes()->mainRoute(), alternative.route);
  EXPECT_EQ(screen.navigationMapView()->routes(), screen.navigationRoutes());
  ASSERT_EQ(carPlayKinds(), (std::vector<Kind>{Kind::previewRoutes, Kind::previewRoutes}));
  EXPECT_EQ(carPlayRequests->requests()[1].routes, screen.navigationRoutes());
  // Choosing an alternative is not a new destination.
  const auto names = eventNames();
  // Only the first long press logged route_requested; choosing an alternative does not add
  // another.
  EXPECT_EQ(std::count(names.begin(), names.end(), "route_requested"), 1);
}

// A style reload drops the route layers, and a queued redraw puts them back without moving the
// camera; a redraw still queued when the preview is cancelled draws nothing.
TEST_F(MainRoadTest, TheStyleReloadRedrawKeepsTheCameraAndIsSkippedOnceThePreviewEnded) {
  auto& screen = mapWithFixAt("stadium");
  AdvancedViewControllerTestApi inside(screen);
  requestAndWait(kPlaces.at("casino"));
  const auto routes = *screen.navigationRoutes();

  // A reload drops the route layers; the queued redraw puts them back without moving the camera.
  map().loadStyle(screen.currentStyleURL());
  queue().runUntilIdle();
  ASSERT_EQ(lineLayer(map().style(), "main"), nullptr);
  // The camera is moved after the reload, so a redraw that refitted the routes would change the
  // camera state saved below.
  map().setCamera(mapkit::CameraOptions{.center = kPlaces.at("port"), .zoom = 13});
  const auto camera = map().cameraState();
  inside.handleStyleReloaded();
  EXPECT_EQ(lineLayer(map().style(), "main"), nullptr);  // not yet: it is queued
  queue().runUntilIdle();
  EXPECT_NE(lineLayer(map().style(), "main"), nullptr);
  EXPECT_EQ(map().cameraState(), camera);

  // Ended before the queued redraw runs: nothing is drawn.
  map().loadStyle(screen.currentStyleURL());
  queue().runUntilIdle();
  inside.handleStyleReloaded();
  // Cancel is tapped after handleStyleReloaded but before the queue runs, so the queued redraw
  // finds no preview left to draw.
  ui::simulateTap(*inside.cancelButton());
  queue().runUntilIdle();
  EXPECT_EQ(lineLayer(map().style(), "main"), nullptr);
  EXPECT_FALSE(screen.navigationMapView()->routes());
}

}  // namespace
}  // namespace vendrosk::testing

namespace vendrosk::testing {
namespace {

// Uses catalogue entry 6; the Save Quest button has fixed insets, border and shadow, and takes its
// font, title colour and background from that entry's theme.
TEST_F(MainRoadTest, TheSaveQuestButtonIsBuiltOnceAndDressedInTheTheme) {
  auto& screen = mapWithFixAt("stadium", allStyles()[6].url);  // 8-bit: square corners, Menlo
  AdvancedViewControllerTestApi inside(screen);
  requestAndWait(kPlaces.at("casino"));
  ASSERT_TRUE(inside.saveWaypointButton());
  auto& button = *inside.saveWaypointButton();
  const StyleTheme& theme = allStyles()[6].theme;
  EXPECT_EQ(button.buttonType(), ui::ButtonType::system);
  EXPECT_EQ(button.contentEdgeInsets(), (ui::EdgeInsets{14, 12, 14, 12}));
  EXPECT_EQ(button.layer().borderWidth(), 1.5);
  EXPECT_EQ(button.layer().shadowOffset(), (ui::Size{0, 2}));
  EXPECT_EQ(button.layer().shadowOpacity(), 0.2);
  EXPECT_EQ(button.layer().shadowRadius(), 6);
  // The theme replaces the semibold system font and colours the title with the accent.
  EXPECT_EQ(button.titleLabel()->font().name, "Menlo-Bold");
  EXPECT_EQ(button.titleColor(), theme.uiAccentColor);
  EXPECT_EQ(button.backgroundColor(), theme.uiBackgroundColor);

  // It presses like the row's other buttons.
  window().layoutNow();
  ui::TouchInjector touch(window());
  const ui::Rect frame = windowFrame(button);
  // A press scales the button to 0.95 and sets alpha to 0.8; lifting 200 points above it restores
  // both without saving.
  touch.down({frame.midX(), frame.midY()});
  EXPECT_EQ(button.transform(), ui::AffineTransform::scale(0.95, 0.95));
  EXPECT_EQ(button.alpha(), 0.8);
  // Lifted away from it (a lift on it saves, and the save pulses the button instead).
  touch.up({frame.midX(), frame.minY() - 200});
  EXPECT_EQ(button.transform(), ui::AffineTransform::identity());
  EXPECT_EQ(button.alpha(), 1.0);
}

}  // namespace
}  // namespace vendrosk::testing
