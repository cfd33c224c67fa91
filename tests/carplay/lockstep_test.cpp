// The phone and the car kept in step: whatever the driver does on either screen, and whenever the
// car comes (at launch, during onboarding, while the phone is idle, previews or guides, or after
// an earlier disconnection), both show the same trip: the same routes drawn, the same route
// chosen, the same guidance with banners that follow the fixes, in the same theme.
#include <gtest/gtest.h>

#include <functional>

#include "carplay/car_fixture.h"
#include "kits/navigation/ui/navigation_banners.h"
#include "kits/navigation/ui/navigation_view_controller.h"

namespace vendrosk::testing {
namespace {

// What a screen shows of the trip.
enum class Shows { map, preview, guidance };
void PrintTo(Shows shows, std::ostream* os) {
  *os << (shows == Shows::map ? "map" : shows == Shows::preview ? "preview" : "guidance");
}

class LockstepTest;

struct LockstepRow {
  const char* name;
  const char* carConnects;  // when the car comes, as the row plays it
  const char* phoneAction;
  const char* carAction;
  std::function<void(LockstepTest&)> play;
  Shows phone;
  Shows car;
};

void PrintTo(const LockstepRow& row, std::ostream* os) {
  *os << row.name;
}

class LockstepTest : public CarTest, public ::testing::WithParamInterface<LockstepRow> {
 public:
  using CarTest::manager;
  using MainRoadTest::screen;

  // --- how the app starts and when the car comes ---
  void launchNearThePort(const std::string& styleURL = {}) { mapWithFixAt("port", styleURL); }
  // The car is there while the splash still shows (the program's --car).
  void launchWithCarDuringSplash(const std::string& styleURL) {
    env.defaults().set(settings_key::kSelectedMapStyle, styleURL);
    launch(true);
    connectCar();
    settleAll();
    toMapAtThePort();
  }
  // The car is there while onboarding shows; onboarding ends with a style chosen.
  void launchWithCarDuringOnboarding(const std::string& chosenURL) {
    launch(false);
    connectCar();
    settleAll();
    env.defaults().set(settings_key::kSelectedMapStyle, chosenURL);
    env.defaults().set(settings_key::kHasCompletedOnboarding, true);
    app->isOnboardingComplete.set(true);
    settleAll();
    toMapAtThePort();
  }
  void connectCar() {
    CarTest::connectCar();
    settleAll();
  }
  void disconnectCar() {
    CarTest::disconnectCar();
    settleAll();
  }
  void reconnectCar() {
    disconnectCar();
    connectCar();
  }

  // --- the phone ---
  void phonePreview(const std::string& place) { requestAndWait(kPlaces.at(place)); }
  void phoneStart() {
    ui::simulateTap(*AdvancedViewControllerTestApi(screen()).startButton());
    settleAll();
  }
  // End in the phone's guidance banner: the phone goes back to its preview.
  void phoneEnd() {
    ASSERT_NE(phoneNavigation(), nullptr);
    ui::simulateTap(*phoneNavigation()->bottomBanner()->cancelButton());
    settleAll();
  }
  void phoneChoosesStyle(std::size_t index) {
    choose(index);
    settle();
    settleAll();
  }

  // --- the car ---
  // A place the driver found with the car's own search, previewed in the car.
  void carSearchesFor(const std::string& place) {
    manager().previewRoutes(nav::Waypoint(kPlaces.at(place)), [] {});
    settleAll();
  }
  void carTaps(const std::string& name) {
    tapOnCar(name);
    settleAll();
  }
  void carGo() { tapGoOnCar(); }

  // A fix a share of the way along the trip being guided.
  void driveTo(double share) {
    const auto& routes = AppDelegate::navigationProvider()->tripSession().routes();
    ASSERT_TRUE(routes);
    const auto& route = *routes->mainRoute();
    deliver(fixAt(route.pointAt(route.distance * share), 8));
    settleAll();
  }

  std::shared_ptr<nav::NavigationViewController> phoneNavigation() {
    return std::dynamic_pointer_cast<nav::NavigationViewController>(
        screen().activeNavigationViewController());
  }
  std::shared_ptr<nav::CarPlayNavigationViewController> carNavigation() {
    return manager().carPlayNavigationViewController();
  }

  // --- what both screens show ---
  Shows phoneShows() {
    if (phoneNavigation()) return Shows::guidance;
    return screen().navigationRoutes() ? Shows::preview : Shows::map;
  }
  Shows carShows() {
    window->layoutNow();
    const auto navigation = carNavigation();
    if (navigation && window->topViewController() == navigation) return Shows::guidance;
    return ui::findVisibleView(*window, "tripPreviewPanel") ? Shows::preview : Shows::map;
  }
  // The main route drawn on the car screen in front.
  std::shared_ptr<const nav::Route> carDrawnRoute() {
    const auto navigation = carNavigation();
    const auto& mapView = navigation && carShows() == Shows::guidance
                              ? navigation->navigationMapView()
                              : manager().carPlayMapViewController()->navigationMapView();
    return mapView->routes() ? mapView->routes()->mainRoute() : nullptr;
  }
  std::shared_ptr<const nav::Route> phoneDrawnRoute() {
    const auto& routes = screen().navigationMapView()->routes();
    return routes ? routes->mainRoute() : nullptr;
  }
  std::shared_ptr<const nav::Route> guidedRoute() {
    const auto& session = AppDelegate::navigationProvider()->tripSession();
    return session.state() == nav::SessionState::activeGuidance && session.routes()
               ? session.routes()->mainRoute()
               : nullptr;
  }

  void expectSameTheme() {
    const std::string& url = screen().currentStyleURL();
    EXPECT_EQ(selectedStyleURL(), url);
    const MapStyle* style = styleWithURL(url);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(manager().carPlayMapViewController()->navigationMapView()->mapView()->map().requestedStyleURI(),
              url);
    EXPECT_FALSE(AdvancedViewControllerTestApi(screen()).carPlayIndicatorView()->isHidden());
    if (const auto navigation = carNavigation(); navigation && carShows() == Shows::guidance) {
      EXPECT_EQ(navigation->navigationMapView()->mapView()->map().requestedStyleURI(), url);
      const std::optional<ui::Color> panel = style->theme.uiBackgroundColor.withAlpha(1);
      EXPECT_EQ(navigation->maneuverPanel()->backgroundColor(), panel);
      EXPECT_EQ(navigation->estimatesLabel()->superview()->backgroundColor(), panel);
    }
  }

  // Two fixes further along: the banners of every screen that guides move on, and agree.
  void expectBannersFollowTheFixes(bool phoneGuides) {
    const auto navigation = carNavigation();
    ASSERT_NE(navigation, nullptr);
    driveTo(0.3);
    const std::string carBefore = navigation->estimatesLabel()->text();
    const std::string phoneBefore =
        phoneGuides ? phoneNavigation()->bottomBanner()->remainingDistanceLabel()->text() : "";
    driveTo(0.6);
    EXPECT_NE(navigation->estimatesLabel()->text(), carBefore);
    if (!phoneGuides) return;
    const std::string phoneNow = phoneNavigation()->bottomBanner()->remainingDistanceLabel()->text();
    EXPECT_NE(phoneNow, phoneBefore);
    EXPECT_NE(navigation->estimatesLabel()->text().find(phoneNow), std::string::npos)
        << navigation->estimatesLabel()->text() << " / " << phoneNow;
  }

 protected:
  void TearDown() override {
    if (manager().interfaceController()) CarTest::disconnectCar();
    CarTest::TearDown();
  }

 private:
  void settleAll() {
    queue().runUntilIdle();
    advance(1.5);
    queue().runUntilIdle();
  }
  void toMapAtThePort() {
    advance(VendroskApp::kSplashSeconds);
    queue().runUntilIdle();
    ASSERT_TRUE(app->mapScreen());
    app->window()->layoutNow();
    deliver(fixAt(kPlaces.at("port")));
    settleAll();
  }
};

TEST_P(LockstepTest, BothScreensShowTheSameTrip) {
  const LockstepRow& row = GetParam();
  SCOPED_TRACE(std::string("car connects ") + row.carConnects + "; phone: " + row.phoneAction +
               "; car: " + row.carAction);
  ASSERT_NO_FATAL_FAILURE(row.play(*this));

  EXPECT_EQ(phoneShows(), row.phone);
  EXPECT_EQ(carShows(), row.car);
  EXPECT_EQ(manager().currentActivity(), row.car == Shows::guidance  ? nav::CarPlayActivity::navigating
                                         : row.car == Shows::preview ? nav::CarPlayActivity::previewing
                                                                     : nav::CarPlayActivity::browsing);
  // The same route drawn and chosen on both: the one guidance follows, when it runs.
  if (row.car != Shows::map) {
    ASSERT_NE(carDrawnRoute(), nullptr);
    if (row.phone != Shows::map) {
      EXPECT_EQ(carDrawnRoute(), phoneDrawnRoute());
      EXPECT_EQ(carDrawnRoute(), screen().navigationRoutes()->mainRoute());
    }
    if (row.car == Shows::preview) {
      ASSERT_TRUE(manager().previewedRoutes());
      EXPECT_EQ(manager().previewedRoutes()->mainRoute(), carDrawnRoute());
    }
  }
  if (row.car == Shows::guidance) {
    EXPECT_EQ(carNavigation()->routes().mainRoute(), guidedRoute());
    EXPECT_EQ(carDrawnRoute(), guidedRoute());
  } else {
    EXPECT_EQ(guidedRoute(), nullptr);
  }
  expectSameTheme();
  if (row.car == Shows::guidance) {
    expectBannersFollowTheFixes(row.phone == Shows::guidance);
    expectSameTheme();
  }
}

using T = LockstepTest;
const LockstepRow kRows[] = {
    {"ReconnectDuringGuidance", "idle, again during guidance", "Start", "disconnect, connect",
     [](T& t) {
       t.launchNearThePort();
       t.connectCar();
       t.phonePreview("casino");
       t.phoneStart();
       t.driveTo(0.1);
       t.driveTo(0.2);
       t.reconnectCar();
     },
     Shows::guidance, Shows::guidance},
    {"EndOnThePhone", "idle", "Start, End", "-",
     [](T& t) {
       t.launchNearThePort();
       t.connectCar();
       t.phonePreview("casino");
       t.phoneStart();
       t.driveTo(0.1);
       t.phoneEnd();
     },
     Shows::preview, Shows::preview},
    {"ReconnectDuringPreview", "idle, again during the preview", "preview", "disconnect, connect",
     [](T& t) {
       t.launchNearThePort();
       t.connectCar();
       t.phonePreview("casino");
       t.reconnectCar();
     },
     Shows::preview, Shows::preview},
    {"GuidanceAfterAnEarlierDisconnect", "idle, again after a disconnect", "preview, Start",
     "disconnect during the preview, connect",
     [](T& t) {
       t.launchNearThePort();
       t.connectCar();
       t.phonePreview("casino");
       t.disconnectCar();
       t.phoneStart();
       t.connectCar();
     },
     Shows::guidance, Shows::guidance},
    {"PhoneTripReplacesTheCarsTrip", "idle", "preview, Start", "search, Go",
     [](T& t) {
       t.launchNearThePort();
       t.connectCar();
       t.carSearchesFor("casino");
       t.carGo();
       t.phonePreview("larvotto");
       t.phoneStart();
     },
     Shows::guidance, Shows::guidance},
    {"RouteChosenInTheCar", "idle", "preview", "second route, Go",
     [](T& t) {
       t.launchNearThePort();
       t.connectCar();
       t.phonePreview("palace");
       ASSERT_FALSE(t.screen().navigationRoutes()->alternatives().empty());
       const auto chosen = t.screen().navigationRoutes()->alternatives()[0].route;
       t.carTaps("routeChoice2");
       t.carGo();
       EXPECT_EQ(t.guidedRoute(), chosen);
     },
     Shows::guidance, Shows::guidance},
    {"StyleChangeWhileTheCarGuides", "idle", "new style", "search, Go",
     [](T& t) {
       t.launchNearThePort();
       t.connectCar();
       t.carSearchesFor("casino");
       t.carGo();
       t.phoneChoosesStyle(3);
     },
     Shows::map, Shows::guidance},
    {"CarBeforeTheMapScreen", "at launch", "preview", "-",
     [](T& t) {
       t.launchWithCarDuringSplash(allStyles()[2].url);
       t.phonePreview("casino");
     },
     Shows::preview, Shows::preview},
    {"CarDuringOnboarding", "during onboarding", "onboarding picks a style, preview", "Go",
     [](T& t) {
       t.launchWithCarDuringOnboarding(allStyles()[3].url);
       t.phonePreview("casino");
       t.carGo();
     },
     Shows::guidance, Shows::guidance},
};

INSTANTIATE_TEST_SUITE_P(Rows, LockstepTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<LockstepRow>& info) { return info.param.name; });

// After guidance ends the car map follows the driver again at its own zoom, however far the
// preview had zoomed out to show the trip (here a little, to 14.4).
TEST_F(CarTest, AfterATripTheCarMapFollowsTheDriverAgain) {
  mapWithFixAt("stadium");
  connectCar();
  manager().previewRoutes(nav::Waypoint(kPlaces.at("port")), [] {});
  queue().runUntilIdle();
  const auto& carMap = manager().carPlayMapViewController()->navigationMapView()->mapView()->map();
  EXPECT_LT(carMap.targetCameraState().zoom, nav::CarPlayMapViewController::kFollowZoom - 0.5);
  ASSERT_NO_FATAL_FAILURE(tapGoOnCar());
  const auto& route = *manager().carPlayNavigationViewController()->routes().mainRoute();
  const location::Coordinate there = route.pointAt(route.distance * 0.7);
  deliver(fixAt(there, 8));
  ASSERT_NO_FATAL_FAILURE(tapOnCar("endButton"));
  advance(1);
  EXPECT_DOUBLE_EQ(carMap.targetCameraState().zoom, nav::CarPlayMapViewController::kFollowZoom);
  const auto& driver = manager().carPlayMapViewController()->navigationMapView()->latestLocation();
  ASSERT_TRUE(driver);
  EXPECT_NEAR(carMap.targetCameraState().center.latitude, driver->coordinate.latitude, 1e-6);
  EXPECT_NEAR(carMap.targetCameraState().center.longitude, driver->coordinate.longitude, 1e-6);
}

// Two alternatives whose callouts would stand on each other are lifted apart, on the car's
// smaller screen too, and the trip preview calls no route "slower" or "fastest" that is not.
TEST_F(CarTest, TheCarsPreviewCalloutsNeverOverlap) {
  for (const auto& [from, to] : {std::pair{"port", "palace"}, {"stadium", "casino"}}) {
    SCOPED_TRACE(std::string(from) + " to " + to);
    mapWithFixAt(from);
    connectCar();
    requestAndWait(kPlaces.at(to));
    window->layoutNow();
    const auto& carMap = manager().carPlayMapViewController()->navigationMapView();
    std::vector<ui::Rect> frames;
    for (const auto& annotation : carMap->routeAnnotations())
      frames.push_back(carMap->calloutFrame(annotation));
    ASSERT_GE(frames.size(), 3u);
    for (std::size_t i = 0; i < frames.size(); ++i)
      for (std::size_t j = i + 1; j < frames.size(); ++j)
        EXPECT_FALSE(frames[i].intersects(frames[j]))
            << carMap->routeAnnotations()[i].text << " / " << carMap->routeAnnotations()[j].text;
    const auto& trip = manager().mapTemplate()->previewedTrip();
    ASSERT_TRUE(trip);
    const auto& routes = *manager().previewedRoutes();
    for (std::size_t i = 0; i < routes.alternatives().size(); ++i) {
      const bool asFast = std::lround(routes.alternatives()[i].expectedTravelTimeDelta / 60) == 0;
      EXPECT_EQ(trip->routeChoices[i + 1].summary.find("slower") != std::string::npos,
                routes.alternatives()[i].expectedTravelTimeDelta > 30)
          << trip->routeChoices[i + 1].summary;
      if (asFast) {
        EXPECT_EQ(trip->routeChoices[i + 1].summary, "same time");
      }
    }
    EXPECT_EQ(trip->routeChoices[0].summary, "Fastest");
    // An alternative chosen on the phone leads the car's rows, and is not called the fastest there.
    const auto chosen = routes.selectingAlternativeRoute(routes.alternatives()[0]);
    ASSERT_TRUE(chosen);
    if (chosen->alternatives()[0].expectedTravelTimeDelta < -30) {
      screen().setNavigationRoutes(*chosen);
      queue().runUntilIdle();
      EXPECT_EQ(manager().mapTemplate()->previewedTrip()->routeChoices[0].summary, "Chosen route");
    }
    disconnectCar();
    app.reset();
    queue().clear();
  }
}

}  // namespace
}  // namespace vendrosk::testing
