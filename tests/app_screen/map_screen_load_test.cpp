/*
 * Launches the map screen through the fixture and checks what it sets up on opening. This covers
 * which style it uses and stores, the first analytics event, where the map view sits among the
 * controls, who its delegates are, the free-drive start, 3D buildings per style, and when a review
 * is requested. Each looping test resets app and clears the main queue between cases, so the next
 * launch starts fresh.
 */
#include <gtest/gtest.h>

#include "app_screen_fixture.h"

namespace vendrosk::testing {
namespace {

const std::string kNightCity = "mapbox://styles/morvena/cmoz0wan1000w01sh4q313buc";

TEST_F(AppScreenTest, FirstOpeningUsesTheDefaultStyleLogsItAndWritesNothing) {
  auto& screen = launchToMap();
  // With nothing stored, the first catalogue entry is used and is not written to the defaults;
  // only the opening event records it.
  EXPECT_EQ(screen.currentStyleURL(), allStyles().front().url);
  EXPECT_FALSE(env.defaults().contains(settings_key::kSelectedMapStyle));
  const auto events = env.analytics.events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().name, "app_opened");
  EXPECT_EQ(events.front().parameters, (analytics::Parameters{{"map_style", allStyles().front().url}}));
  EXPECT_EQ(analytics::Analytics::configureCount(), 1);
}

TEST_F(AppScreenTest, AStoredStyleIsKeptAndOneOutsideTheCatalogueIsRepaired) {
  struct Case {
    std::string stored;
    std::string expected;
  };
  // A stored URL that is in the catalogue is kept. An unknown one, or an empty string, is replaced
  // by the first entry, and that replacement is written back to the defaults.
  for (const Case& c :
       {Case{kNightCity, kNightCity}, Case{"mapbox://styles/someone/gone", allStyles().front().url},
        Case{"", allStyles().front().url}}) {
    SCOPED_TRACE(c.stored);
    env.analytics.clear();
    auto& screen = launchToMap(c.stored);
    EXPECT_EQ(screen.currentStyleURL(), c.expected);
    EXPECT_EQ(env.defaults().string(settings_key::kSelectedMapStyle), c.expected);
    ASSERT_FALSE(env.analytics.events().empty());
    EXPECT_EQ(env.analytics.events().front().parameters, (analytics::Parameters{{"map_style", c.expected}}));
    // Resetting the app and clearing the queue keeps work scheduled by one launch from running
    // during the next.
    app.reset();
    queue().clear();
  }
}

TEST_F(AppScreenTest, TheMapSitsBelowEveryControlPinnedToTheScreenWithoutACompass) {
  // The start count is read before launching, so the check below sees exactly one free drive
  // started by this screen.
  const int freeDrives = AppDelegate::navigationProvider()->tripSession().freeDriveStartCount();
  auto& screen = launchToMap();
  AdvancedViewControllerTestApi inside(screen);
  const auto& root = *screen.view();
  ASSERT_FALSE(root.subviews().empty());
  // The map view is the first subview, so every control drawn after it lies above it. It also
  // fills the root's bounds.
  EXPECT_EQ(root.subviews().front(), screen.navigationMapView());
  EXPECT_FALSE(screen.navigationMapView()->translatesAutoresizingMaskIntoConstraints());
  EXPECT_EQ(screen.navigationMapView()->frame(), root.bounds());
  auto& mapView = *screen.navigationMapView()->mapView();
  EXPECT_TRUE(mapView.ornaments().compassView()->isHidden());
  EXPECT_EQ(mapView.ornaments().options().compass.visibility, mapkit::OrnamentVisibility::hidden);
  EXPECT_EQ(mapView.gestures().delegate().get(), static_cast<mapkit::GestureManagerDelegate*>(&screen));
  EXPECT_EQ(screen.navigationMapView()->delegate().get(),
            static_cast<nav::NavigationMapViewDelegate*>(&screen));
  EXPECT_EQ(mapView.map().requestedStyleURI(), screen.currentStyleURL());
  EXPECT_EQ(AppDelegate::navigationProvider()->tripSession().freeDriveStartCount(), freeDrives + 1);
  EXPECT_EQ(AppDelegate::navigationProvider()->tripSession().state(), nav::SessionState::freeDrive);

  // A map view handed back later goes back under the controls too.
  auto mapViewPtr = screen.navigationMapView();
  mapViewPtr->removeFromSuperview();
  // setNavigationMapView puts a returned map view back at index 0, under the controls, not on top.
  inside.setNavigationMapView(mapViewPtr);
  EXPECT_EQ(root.subviews().front(), mapViewPtr);
}

TEST_F(AppScreenTest, OnlyTheStyleWithBuildingsTurnsThemOn) {
  for (const auto& url : {kNightCity, allStyles().front().url}) {
    SCOPED_TRACE(url);
    auto& screen = launchToMap(url);
    const auto& style = screen.navigationMapView()->mapView()->map().style();
    EXPECT_EQ(style.uri(), url);
    // Only ever switched on: the other designs keep their own (flat) default.
    EXPECT_EQ(style.shows3DObjects(), url == kNightCity);
    // The same choice shows in the basemap import's show3dObjects property, which is true only for
    // that style.
    EXPECT_EQ(style.styleImportConfigProperty("basemap", "show3dObjects") == mapkit::Json(true),
              url == kNightCity);
    app.reset();
    queue().clear();
  }
}

TEST_F(AppScreenTest, EveryAppearanceInAForegroundWindowSceneAsksForAReview) {
  auto& screen = launchToMap();
  // Launching reaches viewDidAppear once. That gives one request for the default scene and one
  // review_prompt_shown event, logged last, with trigger map_loaded.
  ASSERT_EQ(reviews->requests().size(), 1u);
  EXPECT_EQ(reviews->requests().front().scene, AppDelegate::kDefaultConfiguration);
  const auto names = env.analytics.names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "review_prompt_shown"), 1);
  const auto last = env.analytics.events().back();
  EXPECT_EQ(last.name, "review_prompt_shown");
  EXPECT_EQ(last.parameters, (analytics::Parameters{{"trigger", "map_loaded"}}));

  // Each further appearance asks again, so there are two requests now.
  screen.viewDidAppear(false);
  EXPECT_EQ(reviews->requests().size(), 2u);

  // A car scene in front, or no active scene at all: no request, no event.
  class CarScene : public ui::Scene {
   public:
    CarScene() : ui::Scene(ui::SceneActivationState::foregroundActive, false) {}
  };
  auto scenes = ui::Application::shared().connectedScenes();
  // With an active car scene listed first, the request is skipped. Then the app's own scene goes
  // to the background with the original list restored, and it is skipped again. That leaves 2
  // requests and 2 events.
  ui::Application::shared().setConnectedScenes({std::make_shared<CarScene>(), scenes.front()});
  screen.viewDidAppear(false);
  app->windowScene()->setActivationState(ui::SceneActivationState::background);
  ui::Application::shared().setConnectedScenes(scenes);
  screen.viewDidAppear(false);
  EXPECT_EQ(reviews->requests().size(), 2u);
  const auto after = env.analytics.names();
  EXPECT_EQ(std::count(after.begin(), after.end(), "review_prompt_shown"), 2);
}

}  // namespace
}  // namespace vendrosk::testing

namespace vendrosk::testing {
namespace {

TEST_F(AppScreenTest, ComingBackFromAFullScreenPresentationAsksForAReviewAgainButASheetDoesNot) {
  auto& screen = launchToMap();
  ASSERT_EQ(reviews->requests().size(), 1u);
  struct Case {
    ui::ModalPresentationStyle style;
    std::size_t requestsAfter;
  };
  // Counts are cumulative: the full-screen dismissal raises requests from 1 to 2, and the page
  // sheet's leaves them at 2.
  for (const Case& c :
       {Case{ui::ModalPresentationStyle::fullScreen, 2}, Case{ui::ModalPresentationStyle::pageSheet, 2}}) {
    auto presented = std::make_shared<ui::ViewController>();
    presented->setModalPresentationStyle(c.style);
    screen.present(presented, false);
    // Running the queue after presenting and after dismissing lets queued transition work finish
    // before the count is read.
    queue().runUntilIdle();
    screen.dismiss(false);
    queue().runUntilIdle();
    EXPECT_EQ(reviews->requests().size(), c.requestsAfter);
  }
}

}  // namespace
}  // namespace vendrosk::testing
