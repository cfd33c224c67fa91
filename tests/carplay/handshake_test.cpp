/*
 * Checks the handshake between phone and car through a trip. A route previewed on the phone is
 * drawn on the car in the theme colour and goes away with Cancel. Starting or ending on either
 * screen moves both, and the car's compass badge follows the matched heading. A new style pair
 * restyles the car map. A destination that cannot be reached still calls the preview completion,
 * whether or not a manager delegate is set.
 */
#include <gtest/gtest.h>

#include "app/Styles/style_catalogue.h"
#include "app/Styles/themed_styles.h"
#include "carplay/car_fixture.h"
#include "platform/location/angles.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/view_lookup.h"

namespace vendrosk::testing {
namespace {

TEST_F(CarTest, ThePhonePreviewIsMirroredOnTheCarInTheThemeColourAndLeavesWithCancel) {
  const MapStyle& sanAndreas = allStyles()[1];
  mapWithFixAt("stadium", sanAndreas.url);
  connectCar();
  queue().runUntilIdle();
  // Baseline taken after the queue is idle. The preview must add more than 300 route-coloured
  // pixels, and Cancel must bring the count back to within 10 of this.
  const int before = routeColouredPixels(sanAndreas);

  requestAndWait(kPlaces.at("casino"));
  EXPECT_GT(routeColouredPixels(sanAndreas) - before, 300);
  ASSERT_NE(ui::findVisibleView(*window, "tripPreviewPanel"), nullptr);

  ui::simulateTap(*AdvancedViewControllerTestApi(screen()).cancelButton());
  queue().runUntilIdle();
  EXPECT_LE(routeColouredPixels(sanAndreas), before + 10);
  EXPECT_EQ(ui::findVisibleView(*window, "tripPreviewPanel"), nullptr);
  EXPECT_EQ(manager().currentActivity(), nav::CarPlayActivity::browsing);
}

TEST_F(CarTest, StartOnThePhoneNavigatesTheCarAndCancelOnThePhoneEndsIt) {
  mapWithFixAt("port");
  connectCar();
  requestAndWait(kPlaces.at("casino"));
  AdvancedViewControllerTestApi inside(screen());
  ui::simulateTap(*inside.startButton());
  queue().runUntilIdle();
  // Simulated time between two queue drains, so the car's navigation screen is in place before it
  // is checked.
  advance(1.2);
  queue().runUntilIdle();
  auto carNavigation = manager().carPlayNavigationViewController();
  ASSERT_NE(carNavigation, nullptr);
  EXPECT_EQ(window->topViewController(), carNavigation);
  EXPECT_FALSE(carNavigation->instructionLabel()->text().empty());

  // End on the phone brings its preview back; Cancel there ends the car's guidance too.
  auto phoneNavigation =
      std::dynamic_pointer_cast<nav::NavigationViewController>(screen().activeNavigationViewController());
  ASSERT_NE(phoneNavigation, nullptr);
  ui::simulateTap(*phoneNavigation->bottomBanner()->cancelButton());
  advance(1.2);
  queue().runUntilIdle();
  // Cancel here is the phone preview's button, reached after the phone's End, and it must also end
  // the car's guidance.
  ui::simulateTap(*inside.cancelButton());
  queue().runUntilIdle();
  EXPECT_EQ(manager().carPlayNavigationViewController(), nullptr);
  EXPECT_EQ(window->topViewController(), manager().carPlayMapViewController());
  EXPECT_EQ(manager().currentActivity(), nav::CarPlayActivity::browsing);
}

TEST_F(CarTest, APhonePreviewShowsOnTheCarAndGoInTheCarStartsThePhone) {
  mapWithFixAt("port");
  connectCar();
  requestAndWait(kPlaces.at("casino"));
  ASSERT_TRUE(screen().navigationRoutes());
  EXPECT_EQ(manager().currentActivity(), nav::CarPlayActivity::previewing);
  const auto& carMap = manager().carPlayMapViewController()->navigationMapView();
  ASSERT_TRUE(carMap->routes());
  EXPECT_EQ(*carMap->routes(), *screen().navigationRoutes());
  ASSERT_NO_FATAL_FAILURE(tapGoOnCar());
  EXPECT_EQ(manager().currentActivity(), nav::CarPlayActivity::navigating);
  ASSERT_NE(manager().carPlayNavigationViewController(), nullptr);
  EXPECT_NE(screen().activeNavigationViewController(), nullptr);
  // The compass badge follows the matched heading.
  const auto& route = *manager().carPlayNavigationViewController()->routes().mainRoute();
  // A fix 150 m before the route's end, so that the matched location carries a course.
  deliver(fixAt(route.pointAt(route.distance - 150), 8, 80));
  const auto& matched = manager().carPlayNavigationViewController()->navigationMapView()->latestLocation();
  ASSERT_TRUE(matched && matched->hasCourse());
  EXPECT_EQ(manager().carPlayNavigationViewController()->compassView()->headingLabel()->text(),
            location::abbreviation(location::compassPoint(matched->course)));
  // Rules out a pass where both sides only show a default of north.
  EXPECT_NE(manager().carPlayNavigationViewController()->compassView()->headingLabel()->text(), "N");

  // Ending in the car ends both.
  ASSERT_NO_FATAL_FAILURE(tapOnCar("endButton"));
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
  // The selection is stored before the new pair is set, because the pair is what makes the car map
  // apply the stored style.
  env.defaults().set(settings_key::kSelectedMapStyle, allStyles()[3].url);
  manager().setStyles({std::make_shared<ThemedDayStyle>(), std::make_shared<ThemedNightStyle>()});
  queue().runUntilIdle();
  EXPECT_EQ(carMap->mapView()->map().requestedStyleURI(), allStyles()[3].url);
}

}  // namespace
}  // namespace vendrosk::testing

namespace vendrosk::testing {
namespace {

TEST_F(CarTest, APlaceThatCannotBeReachedCompletesWithoutAPreview) {
  mapWithFixAt("port");
  connectCar();
  // The app asks for no alert; without a delegate the kit shows its own notice.
  for (bool wired : {true, false}) {
    SCOPED_TRACE(wired);
    // The wired pass runs first, because clearing the delegate is never undone within the loop.
    if (!wired) manager().setDelegate({});
    bool completed = false;
    manager().previewRoutes(nav::Waypoint(kSea), [&] { completed = true; });
    queue().runUntilIdle();
    EXPECT_TRUE(completed);
    EXPECT_EQ(manager().currentActivity(), nav::CarPlayActivity::browsing);
    const auto& trip = manager().mapTemplate()->previewedTrip();
    // Only the unwired pass should leave a previewed trip, and that trip has no route choices.
    EXPECT_EQ(trip.has_value(), !wired);
    if (trip) {
      EXPECT_TRUE(trip->routeChoices.empty());
    }
    // Five seconds later the notice must be gone in both passes.
    advance(5);
    EXPECT_FALSE(manager().mapTemplate()->previewedTrip());
  }
}

}  // namespace
}  // namespace vendrosk::testing
