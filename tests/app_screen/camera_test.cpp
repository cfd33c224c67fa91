/*
 * Checks the map screen's camera against fixes delivered through the navigation provider. A cold
 * start opens at zoom 17 over the middle of the loaded region, the first fix eases there once in
 * one second, and later fixes leave the camera alone. Locate-me logs the tap and, given a fix,
 * starts free drive and follows the user with 0.4 s moves that keep bearing and pitch; a drag ends
 * following but the start of a single tap does not. A further test checks the puck image and scale
 * for each style and the kit's default puck when the image is missing.
 */
#include <gtest/gtest.h>

#include "app_screen_fixture.h"

namespace vendrosk::testing {
namespace {

// A second fixed coordinate near kHarbour, used wherever a different place is needed.
constexpr location::Coordinate kCasino{43.7396, 7.4276};

mapkit::Map& mapOf(AdvancedViewController& screen) {
  return screen.navigationMapView()->mapView()->map();
}

// Fails the test without aborting when there is no latest location, then returns a default
// coordinate so the caller can carry on.
location::Coordinate latestOf(AdvancedViewController& screen) {
  const auto& latest = screen.navigationMapView()->mapView()->location().latestLocation();
  EXPECT_TRUE(latest);
  return latest ? latest->coordinate : location::Coordinate{};
}

TEST_F(AppScreenTest, ColdStartOpensAtStreetZoomAndTheFirstFixEasesThereOnce) {
  auto& screen = launchToMap();
  AdvancedViewControllerTestApi inside(screen);
  auto& map = mapOf(screen);
  EXPECT_DOUBLE_EQ(map.cameraState().zoom, 17);
  EXPECT_DOUBLE_EQ(map.cameraState().bearing, 0);
  EXPECT_DOUBLE_EQ(map.cameraState().pitch, 0);
  EXPECT_FALSE(inside.hasInitialZoomApplied());
  // With no fix yet the camera shows the middle of the loaded region.
  const auto middle = geo::toCoordinate(map.region()->bounds().center());
  EXPECT_NEAR(map.cameraState().center.latitude, middle.latitude, 1e-9);
  EXPECT_NEAR(map.cameraState().center.longitude, middle.longitude, 1e-9);

  // Moves zoom, bearing and pitch away (15, 40, 30) and leaves the centre, so the ease on the
  // first fix shows up as a return to 17, 0, 0.
  map.setCamera({std::nullopt, 15.0, 40.0, 30.0});
  deliver(fixAt(kHarbour));
  EXPECT_TRUE(inside.hasInitialZoomApplied());
  // The target is compared with whatever the map reports as its latest location rather than with
  // kHarbour.
  const location::Coordinate first = latestOf(screen);
  EXPECT_TRUE(map.isCameraAnimating());
  EXPECT_EQ(map.targetCameraState(), (mapkit::CameraState{first, 17, 0, 0}));
  // The ease is still running after 0.5 s and has stopped by 1 s.
  advance(0.5);
  EXPECT_TRUE(map.isCameraAnimating());
  advance(0.5);
  EXPECT_FALSE(map.isCameraAnimating());
  EXPECT_EQ(map.cameraState(), (mapkit::CameraState{first, 17, 0, 0}));

  // Later fixes leave the camera alone until locate-me.
  deliver(fixAt(kCasino));
  EXPECT_FALSE(map.isCameraAnimating());
  EXPECT_EQ(map.cameraState().center, first);
}

TEST_F(AppScreenTest, LocateMeWithoutAFixOnlyLogs) {
  auto& screen = launchToMap();
  AdvancedViewControllerTestApi inside(screen);
  // Clears the launch events so only the tap's event is counted.
  env.analytics.clear();
  ui::simulateTap(*inside.locationButton());
  EXPECT_EQ(env.analytics.events().size(), 1u);
  EXPECT_EQ(env.analytics.events().front().name, "location_button_tapped");
  EXPECT_EQ(env.analytics.events().front().parameters,
            (analytics::Parameters{{"map_style", screen.currentStyleURL()}}));
  EXPECT_EQ(env.logs.standardOutput().back(), "User location not available.");
  EXPECT_FALSE(inside.isFollowingUser());
  EXPECT_FALSE(mapOf(screen).isCameraAnimating());
  EXPECT_EQ(inside.locationButton()->transform(), ui::AffineTransform::identity());
}

TEST_F(AppScreenTest, LocateMeFollowsTheUserUntilAPanButNotThroughASingleTap) {
  auto& screen = launchToMap();
  AdvancedViewControllerTestApi inside(screen);
  auto& map = mapOf(screen);
  deliver(fixAt(kHarbour));
  advance(1.0);
  // Moves the camera to kCasino at zoom 12 so that locate-me has to bring it back.
  map.setCamera({kCasino, 12.0, 0.0, 0.0});
  // Baseline count, so the check can require exactly one new free drive from the tap.
  const int freeDrives = AppDelegate::navigationProvider()->tripSession().freeDriveStartCount();

  ui::TouchInjector finger(*app->window());
  finger.tap(windowFrame(*inside.locationButton()).center());
  EXPECT_TRUE(inside.isFollowingUser());
  EXPECT_EQ(map.targetCameraState(), (mapkit::CameraState{latestOf(screen), 17, 0, 0}));
  EXPECT_EQ(AppDelegate::navigationProvider()->tripSession().freeDriveStartCount(), freeDrives + 1);
  // The button dips to 0.9 and comes back, 0.1 s each way.
  EXPECT_EQ(inside.locationButton()->transform(), ui::AffineTransform::scale(0.9, 0.9));
  advance(0.1);
  EXPECT_EQ(inside.locationButton()->transform(), ui::AffineTransform::identity());
  // 0.1 + 0.9 gives a full second, letting the locate-me ease settle before the next check.
  advance(0.9);

  // Following keeps the user's bearing and pitch and takes 0.4 s.
  map.setCamera({std::nullopt, std::nullopt, 25.0, 20.0});
  // The fix carries speed 10 and course 90, yet the target keeps the bearing of 25 that was set.
  deliver(fixAt(kCasino, 10, 90));
  EXPECT_EQ(map.targetCameraState(), (mapkit::CameraState{latestOf(screen), 17, 25, 20}));
  advance(0.4);
  EXPECT_FALSE(map.isCameraAnimating());

  // The start of a single tap does not end following (what the tap then asks for is another
  // matter: a route preview stops following on its own); the start of a drag does.
  static_cast<mapkit::GestureManagerDelegate&>(screen).gestureBegan(mapkit::GestureType::singleTap);
  EXPECT_TRUE(inside.isFollowingUser());
  // A 100 by 100 point drag across the map, whose start ends following.
  finger.drag({120, 420}, {220, 520});
  advance(0.5);
  EXPECT_FALSE(inside.isFollowingUser());
  const mapkit::CameraState panned = map.cameraState();
  deliver(fixAt(kHarbour));
  // Once following has ended, a new fix leaves the target at the panned camera.
  EXPECT_EQ(map.targetCameraState(), panned);
}

TEST_F(AppScreenTest, ThePuckFollowsTheStyleAndFallsBackToTheKitsDefault) {
  struct Case {
    std::size_t entry;
    double scale;
    bool missing;
  };
  // Entries 0, 3 and 1 with their expected puck scales, then entry 0 again with its puck image
  // absent.
  for (const Case& c : {Case{0, 3.0, false}, Case{3, 0.06, false}, Case{1, 0.5, false}, Case{0, 3.0, true}}) {
    SCOPED_TRACE(c.entry);
    const StyleTheme& theme = allStyles()[c.entry].theme;
    if (c.missing) foundation::Bundle::main().markImageAbsent(theme.puckImageName);
    env.logs.clear();
    auto& screen = launchToMap(allStyles()[c.entry].url);
    const auto& puck = screen.navigationMapView()->puckType();
    ASSERT_TRUE(puck);
    if (c.missing) {
      EXPECT_EQ(*puck, mapkit::Puck2DConfiguration::makeDefault());
      const auto lines = env.logs.standardOutput();
      EXPECT_NE(std::find(lines.begin(), lines.end(), "Puck image not found: " + theme.puckImageName),
                lines.end());
    } else {
      ASSERT_TRUE(puck->topImage);
      // The same image serves as the top image and the bearing image.
      EXPECT_EQ(puck->topImage, puck->bearingImage);
      EXPECT_FALSE(puck->shadowImage);
      EXPECT_DOUBLE_EQ(puck->scale, c.scale);
      EXPECT_FALSE(puck->showsAccuracyRing);
      EXPECT_FALSE(puck->pulsing);
      EXPECT_DOUBLE_EQ(puck->opacity, 1);
    }
    // Each case tears down its own app, queue and overrides, because TearDown runs only once,
    // after the whole loop.
    app.reset();
    queue().clear();
    foundation::Bundle::main().resetOverrides();
  }
}

}  // namespace
}  // namespace vendrosk::testing
