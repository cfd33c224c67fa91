/*
 * Checks the hand-over between the map screen's route preview and turn-by-turn guidance. Start
 * presents a themed navigation view on the screen's own map view, the banners and overlays animate
 * in, and guidance draws in the theme. Each way out (arrival, the banner's cancel, an early
 * dismissal, cancelling the preview, the car ending guidance) gives the map view back and restores
 * the preview or browsing. The fixture drives the app through touches and a virtual clock, and it
 * records car requests, route requests and review prompts so that each test can count them.
 */
#include <gtest/gtest.h>

#include "app/MapScreen/theme_font.h"
#include "app/Styles/themed_styles.h"
#include "kits/navigation/simulated_drive_source.h"
#include "kits/navigation/ui/appearance_roles.h"
#include "kits/navigation/ui/navigation_view_controller.h"
#include "main_road/main_road_fixture.h"

namespace vendrosk::testing {
namespace {

using Kind = testsupport::CarPlayRequest::Kind;

class NavigationHandOverTest : public MainRoadTest {
 protected:
  // The navigation provider is reached through a static accessor, so a simulated drive source set
  // by a test is removed here before the base fixture tears the app down.
  void TearDown() override {
    AppDelegate::navigationProvider()->setLocationSource(nullptr);
    MainRoadTest::TearDown();
  }

  // A preview from the stadium to the casino, ready to start.
  AdvancedViewController& previewing(const std::string& styleURL = {}) {
    // Two places from the fixture's table give a preview that is ready before any test taps Start.
    auto& screen = mapWithFixAt("stadium", styleURL);
    requestAndWait(kPlaces.at("casino"));
    EXPECT_TRUE(screen.navigationRoutes());
    return screen;
  }
  std::shared_ptr<nav::NavigationViewController> navigationView() {
    return std::dynamic_pointer_cast<nav::NavigationViewController>(
        screen().activeNavigationViewController());
  }
  // These are the alphas the views hold, which take their target value as soon as an animation is
  // set up.
  static std::vector<double> overlayAlphas(const nav::NavigationViewController& navigation) {
    return {navigation.wayNameView()->alpha(), navigation.floatingStackView()->alpha(),
            navigation.speedLimitView()->alpha()};
  }
  // These are the alphas drawn at the clock's current moment, which move towards the target while
  // an animation runs.
  static std::vector<double> presentedOverlayAlphas(const nav::NavigationViewController& navigation) {
    return {navigation.wayNameView()->presented().alpha, navigation.floatingStackView()->presented().alpha,
            navigation.speedLimitView()->presented().alpha};
  }
  // Counts how many of the car requests recorded so far are of this kind.
  int count(Kind kind) {
    const auto kinds = carPlayKinds();
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
  }
  // Each return from guidance or from the preview to plain map use is expected to start exactly
  // one free drive, so tests compare this counter before and after.
  static int freeDrives() { return AppDelegate::navigationProvider()->tripSession().freeDriveStartCount(); }
};

TEST_F(NavigationHandOverTest, StartPresentsTheThemedNavigationViewWithBannersFadingIn) {
  const std::string nightCity = allStyles()[3].url;
  auto& screen = previewing(nightCity);
  AdvancedViewControllerTestApi inside(screen);
  const auto routes = *screen.navigationRoutes();
  const auto mapView = screen.navigationMapView();
  // Clearing the analytics here leaves the Start event as the only one to check.
  env.analytics.clear();

  ui::simulateTap(*inside.startButton());
  auto navigation = navigationView();
  ASSERT_NE(navigation, nullptr);
  // The start event carries the URL of the style in use, here catalogue entry 3.
  EXPECT_EQ(env.analytics.names(), std::vector<std::string>{"navigation_started"});
  EXPECT_EQ(lastEvent("navigation_started"), (analytics::Parameters{{"map_style", nightCity}}));

  // Built from the previewed routes on the screen's own map view, dressed in a fresh themed pair.
  EXPECT_EQ(navigation->routes(), routes);
  EXPECT_EQ(navigation->navigationMapView(), mapView);
  EXPECT_EQ(navigation->options().navigationCore, AppDelegate::navigationProvider());
  EXPECT_EQ(navigation->options().voiceController,
            &AppDelegate::navigationProvider()->routeVoiceController());
  EXPECT_EQ(navigation->options().eventsManager, &AppDelegate::navigationProvider()->eventsManager());
  ASSERT_EQ(navigation->options().styles.size(), 2u);
  EXPECT_NE(dynamic_cast<ThemedDayStyle*>(navigation->options().styles[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<ThemedNightStyle*>(navigation->options().styles[1].get()), nullptr);
  EXPECT_FALSE(navigation->options().topBanner);
  EXPECT_FALSE(navigation->options().bottomBanner);
  EXPECT_TRUE(mapView->showsRelativeDurationsOnAlternativeBranches());
  EXPECT_TRUE(navigation->usesNightStyleInDarkMode());
  EXPECT_EQ(navigation->delegate().get(), static_cast<nav::NavigationViewControllerDelegate*>(&screen));
  EXPECT_EQ(navigation->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);
  EXPECT_EQ(mapView->delegate().get(), static_cast<nav::NavigationMapViewDelegate*>(&screen));
  EXPECT_EQ(mapView->mapView()->map().requestedStyleURI(), nightCity);
  EXPECT_TRUE(mapView->mapView()->ornaments().compassView()->isHidden());
  EXPECT_TRUE(inside.buttonStackView()->isHidden());
  // Before the presentation completes: banners away, overlays transparent.
  EXPECT_FALSE(navigation->topBannerContainerView()->isShown());
  EXPECT_FALSE(navigation->bottomBannerContainerView()->isShown());
  EXPECT_EQ(overlayAlphas(*navigation), (std::vector<double>{0, 0, 0}));

  // Running the queue completes the presentation: the view is presented, the banners are shown,
  // and the overlays' held alphas already read 1.
  queue().runUntilIdle();
  EXPECT_EQ(screen.presentedViewController(), navigation);
  EXPECT_TRUE(navigation->topBannerContainerView()->isShown());
  EXPECT_TRUE(navigation->bottomBannerContainerView()->isShown());
  EXPECT_EQ(overlayAlphas(*navigation), (std::vector<double>{1, 1, 1}));
  // Halfway through the second the overlays are on their way in, together with the banner.
  advance(0.5);
  for (double alpha : presentedOverlayAlphas(*navigation)) {
    EXPECT_GT(alpha, 0.0);
    EXPECT_LT(alpha, 1.0);
  }
  // 0.5 s plus 0.6 s passes the one-second fade, so the drawn alphas reach 1.
  advance(0.6);
  EXPECT_EQ(presentedOverlayAlphas(*navigation), (std::vector<double>{1, 1, 1}));
  // The screen's map view fills the navigation view, under its banners.
  window().layoutNow();
  EXPECT_EQ(mapView->superview(), navigation->view().get());
  EXPECT_EQ(mapView->frame(), navigation->view()->bounds());

  // The night style of the chosen theme dresses the views; the car was asked to navigate.
  ASSERT_NE(navigation->activeStyle(), nullptr);
  EXPECT_EQ(navigation->activeStyle()->tintColor(), allStyles()[3].theme.uiAccentColor);
  // The top banner's background, looked up in the shared appearance store for the phone idiom, is
  // the theme background made fully opaque.
  EXPECT_EQ(ui::AppearanceStore::shared().get<ui::Color>(nav::appearance_role::kTopInstructionBanner,
                                                         ui::UserInterfaceIdiom::phone, std::nullopt,
                                                         nav::appearance_slot::kBackgroundColor),
            allStyles()[3].theme.uiBackgroundColor.withAlpha(1));
  ASSERT_EQ(count(Kind::beginNavigation), 1);
  // The car is told to navigate from the map view's latest fix.
  EXPECT_EQ(carPlayRequests->requests().back().coordinate, mapView->latestLocation()->coordinate);
}

// The screen's map view was made before any themed style was applied; guidance draws its arrow
// and callouts in the theme all the same.
TEST_F(NavigationHandOverTest, GuidanceDrawsTheManoeuvreArrowAndCalloutsInTheThemesColours) {
  auto& screen = previewing(allStyles()[3].url);
  AdvancedViewControllerTestApi inside(screen);
  const auto routes = *screen.navigationRoutes();
  const auto mapView = screen.navigationMapView();
  ui::simulateTap(*inside.startButton());
  queue().runUntilIdle();
  AppDelegate::navigationProvider()->setLocationSource(
      std::make_shared<nav::SimulatedDriveSource>(routes.mainRoute(), 20, 1));
  advance(2);

  const StyleTheme& theme = allStyles()[3].theme;
  // Panels use the theme background at full alpha. The arrow is filled with the accent and
  // outlined in that panel colour, and route callouts use the panel colour, switching to the
  // accent when selected.
  const ui::Color panel = theme.uiBackgroundColor.withAlpha(1);
  const auto& look = mapView->appearance();
  EXPECT_EQ(look.maneuverArrowColor, theme.uiAccentColor);
  EXPECT_EQ(look.maneuverArrowStrokeColor, panel);
  EXPECT_EQ(look.routeAnnotationColor, panel);
  EXPECT_EQ(look.selectedRouteAnnotationColor, theme.uiAccentColor);
  EXPECT_EQ(look.routeAnnotationTextColor, theme.uiTextColor);
  // Both arrow layers must exist in the map style, and their line colours must match the map
  // view's appearance.
  const auto* fill = map().style().layer("navigation.maneuver-arrow.fill");
  const auto* stroke = map().style().layer("navigation.maneuver-arrow.stroke");
  ASSERT_TRUE(fill && stroke) << "no manoeuvre arrow drawn";
  EXPECT_EQ(std::get<mapkit::LineLayer>(*fill).lineColor, theme.uiAccentColor);
  EXPECT_EQ(std::get<mapkit::LineLayer>(*stroke).lineColor, panel);
}

// Whether a label shows all of its text: within its lines and its height at the font it draws in,
// shrunk no further than its minimum scale.
::testing::AssertionResult showsAllOf(const ui::Label& label) {
  // The drawn font can be smaller than label.font() when the label shrinks to fit.
  const ui::Font drawn = label.effectiveFont();
  const double width = label.bounds().width();
  const int lines = ui::lineCount(label.text(), drawn, width);
  const double height = ui::measureText(label.text(), drawn, width, label.numberOfLines()).height;
  // numberOfLines 0 means no limit. The 1e-9 absorbs rounding in the product: a 17-point font with
  // minimum scale 0.5 may shrink to 8.5 points but no further.
  if ((label.numberOfLines() == 0 || lines <= label.numberOfLines()) && height <= label.bounds().height() &&
      drawn.size >= label.font().size * label.minimumScaleFactor() - 1e-9) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "\"" << label.text() << "\" takes " << lines << " lines, " << height << " points at "
         << drawn.size << " in " << label.numberOfLines() << " lines of " << label.bounds().size.width
         << " x " << label.bounds().size.height;
}

// In every theme: long instructions and road names shrink and wrap instead of being cut, the
// overlay buttons and arrival panel speak in the theme's font, and Resume keeps clear of the badge.
TEST_F(NavigationHandOverTest, BannerTextsFitAndWearTheThemesFontInEveryTheme) {
  // Each theme gets a fresh app: the loop body ends with app.reset() and queue().clear(), and
  // previewing() launches again.
  for (std::size_t entry = 0; entry < allStyles().size(); ++entry) {
    const MapStyle& style = allStyles()[entry];
    SCOPED_TRACE(style.name);
    auto& screen = previewing(style.url);
    AdvancedViewControllerTestApi inside(screen);
    ui::simulateTap(*inside.startButton());
    queue().runUntilIdle();
    auto navigation = navigationView();
    ASSERT_NE(navigation, nullptr);

    const auto& banner = *navigation->topBanner();
    // Long texts are set directly, so the banner must shrink or wrap them in the current layout.
    banner.primaryLabel()->setText("Turn right onto Boulevard Princesse Charlotte");
    banner.secondaryLabel()->setText("Avenue Princesse Grace");
    banner.nextLabel()->setText("Then turn sharp right onto Quai Albert 1er");
    navigation->wayNameLabel()->setText("Boulevard de la Princesse Charlotte");
    navigation->wayNameView()->setHidden(false);
    // Tapping the first overlay button brings up Resume, whose frame is then checked against the
    // way-name view.
    ui::simulateTap(*navigation->floatingStackView()->arrangedSubviews().front());  // Overview
    navigation->view()->setNeedsLayout();
    window().layoutNow();
    EXPECT_TRUE(showsAllOf(*banner.primaryLabel()));
    EXPECT_TRUE(showsAllOf(*banner.secondaryLabel()));
    EXPECT_TRUE(showsAllOf(*banner.nextLabel()));
    EXPECT_TRUE(showsAllOf(*navigation->wayNameLabel()));
    ASSERT_FALSE(navigation->resumeButton()->isHidden());
    EXPECT_FALSE(
        windowFrame(*navigation->resumeButton()).intersects(windowFrame(*navigation->wayNameView())));

    // This is the theme's face at 17 points, medium weight. Only the font name is compared, so
    // sizes may differ.
    const std::string themeFace = themeFont(style.theme, 17, ui::FontWeight::medium).name;
    for (const auto& view : navigation->floatingStackView()->arrangedSubviews()) {
      const auto& button = dynamic_cast<ui::Button&>(*view);
      EXPECT_EQ(button.titleLabel()->font().name, themeFace) << button.title().value_or("");
    }
    EXPECT_EQ(navigation->resumeButton()->titleLabel()->font().name, themeFace);
    const auto& arrival = *navigation->endOfRouteView();
    EXPECT_EQ(arrival.titleLabel()->font().name, themeFace);
    EXPECT_EQ(arrival.captionLabel()->font().name, themeFace);
    EXPECT_EQ(arrival.doneButton()->titleLabel()->font().name, themeFace);

    // Reporting the dismissal and waiting past the one-second exit returns to the preview before
    // the app is dropped.
    navigation->delegate()->navigationViewControllerDidDismiss(*navigation, true);
    advance(1.1);
    queue().runUntilIdle();
    app.reset();
    queue().clear();
  }
}

TEST_F(NavigationHandOverTest, TheCarIsAskedToNavigateOnlyWhenItIsNotNavigatingAlready) {
  struct Case {
    const char* label;
    bool carNavigating;
    int expectedBegins;
  };
  // When the car is already navigating, its one begin comes from the direct call and the Start tap
  // must add none; otherwise the tap makes the one begin.
  for (const Case& c : {Case{"previewing", false, 1}, Case{"navigating", true, 1}}) {
    SCOPED_TRACE(c.label);
    auto& screen = previewing();
    AdvancedViewControllerTestApi inside(screen);
    // The preview's car request is answered on a later turn, so the queue runs before the activity
    // is checked.
    queue().runUntilIdle();
    ASSERT_EQ(carPlay().currentActivity(), nav::CarPlayActivity::previewing);
    if (c.carNavigating) carPlay().beginNavigationWithCarPlay(kPlaces.at("port"));
    ui::simulateTap(*inside.startButton());
    queue().runUntilIdle();
    EXPECT_EQ(count(Kind::beginNavigation), c.expectedBegins);
    app.reset();
    queue().clear();
  }
}

TEST_F(NavigationHandOverTest, StartWithoutRoutesOnlyLogs) {
  auto& screen = mapWithFixAt("stadium");
  AdvancedViewControllerTestApi inside(screen);
  env.analytics.clear();
  // The start handler is called directly, with no routes previewed, to check that it only logs the
  // event.
  inside.tappedStartButton();
  queue().runUntilIdle();
  EXPECT_EQ(env.analytics.names(), std::vector<std::string>{"navigation_started"});
  EXPECT_EQ(screen.presentedViewController(), nullptr);
  EXPECT_TRUE(carPlayRequests->requests().empty());
}

TEST_F(NavigationHandOverTest, ArrivalThenDismissalReturnsToTheSamePreviewOnTheReclaimedMapView) {
  auto& screen = previewing();
  AdvancedViewControllerTestApi inside(screen);
  const auto routes = *screen.navigationRoutes();
  const auto mapView = screen.navigationMapView();
  const auto button = inside.saveWaypointButton();
  ui::simulateTap(*inside.startButton());
  queue().runUntilIdle();
  auto navigation = navigationView();
  ASSERT_NE(navigation, nullptr);

  // Drive the route: the puck moves and the instructions follow, up to the arrival panel.
  AppDelegate::navigationProvider()->setLocationSource(
      std::make_shared<nav::SimulatedDriveSource>(routes.mainRoute(), 20, 1));
  advance(2);
  ASSERT_TRUE(mapView->latestLocation());
  const auto firstInstruction = navigation->topBanner()->primaryLabel()->text();
  // The wait assumes the simulated drive covers the route in its expected travel time divided by
  // 20, and 5 s more leaves room to reach the arrival panel.
  advance(routes.mainRoute()->expectedTravelTime / 20 + 5);
  EXPECT_FALSE(navigation->endOfRouteView()->isHidden());
  EXPECT_NE(navigation->topBanner()->primaryLabel()->text(), firstInstruction);

  const int drivesBefore = freeDrives();
  const auto reviewsBefore = reviews->requests().size();
  // Free drives and review prompts are counted before Done, because the return to the preview adds
  // one of each.
  ui::simulateTap(*navigation->endOfRouteView()->doneButton());
  queue().runUntilIdle();
  // The banners leave over a second while the overlays fade; then the view goes without animation.
  EXPECT_FALSE(navigation->topBannerContainerView()->isShown());
  EXPECT_FALSE(navigation->bottomBannerContainerView()->isShown());
  EXPECT_EQ(overlayAlphas(*navigation), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(screen.presentedViewController(), navigation);
  // 1.05 s lets the one-second exit finish, and the view is then dismissed without animation.
  advance(1.05);
  queue().runUntilIdle();
  EXPECT_EQ(screen.presentedViewController(), nullptr);

  // The map view is back under the controls, the screen answers it, the preview is as before.
  EXPECT_EQ(screen.navigationMapView(), mapView);
  EXPECT_EQ(screen.view()->subviews().front(), mapView);
  EXPECT_EQ(mapView->delegate().get(), static_cast<nav::NavigationMapViewDelegate*>(&screen));
  EXPECT_EQ(screen.navigationRoutes(), routes);
  EXPECT_EQ(mapView->routes(), routes);
  EXPECT_FALSE(inside.buttonStackView()->isHidden());
  EXPECT_EQ(inside.saveWaypointButton(), button);
  EXPECT_TRUE(inside.searchBarContainer()->isHidden());
  EXPECT_EQ(freeDrives(), drivesBefore + 1);
  EXPECT_EQ(reviews->requests().size(), reviewsBefore + 1);  // the screen appeared again
  // Once the test drops its own reference, the screen reports no active navigation view.
  navigation.reset();
  EXPECT_EQ(screen.activeNavigationViewController(), nullptr);

  // Taps on the reclaimed map route again.
  const auto requestsBefore = routeRequests->requests().size();
  // A long press on the reclaimed map must reach the route-request handler once more.
  longPressOn(kPlaces.at("palace"));
  EXPECT_EQ(routeRequests->requests().size(), requestsBefore + 1);
}

TEST_F(NavigationHandOverTest, CancellingNavigationInTheBannerAlsoComesBackToThePreview) {
  auto& screen = previewing();
  AdvancedViewControllerTestApi inside(screen);
  const auto routes = *screen.navigationRoutes();
  ui::simulateTap(*inside.startButton());
  queue().runUntilIdle();
  auto navigation = navigationView();
  ASSERT_NE(navigation, nullptr);
  // Guidance draws the routes on the same map view with the screen's themed layers.
  const mapkit::LineLayer* line = nullptr;
  // The last runtime line layer whose id contains main but not casing is taken as the main route's
  // line.
  for (const auto& layer : map().style().runtimeLayers()) {
    if (const auto* l = std::get_if<mapkit::LineLayer>(&layer);
        l && l->id.find("main") != std::string::npos && l->id.find("casing") == std::string::npos) {
      line = l;
    }
  }
  ASSERT_NE(line, nullptr);
  // With no style chosen, the catalogue's first entry dresses the route.
  EXPECT_EQ(line->lineColor, allStyles()[0].theme.routeColor);

  // An impatient second tap while the banners leave changes nothing.
  const int drivesBefore = freeDrives();
  // The second tap lands 0.3 s into the banners' exit. The free-drive count rising by exactly one
  // shows that the second tap was ignored.
  ui::simulateTap(*navigation->bottomBanner()->cancelButton());
  advance(0.3);
  ui::simulateTap(*navigation->bottomBanner()->cancelButton());
  advance(1.1);
  queue().runUntilIdle();
  EXPECT_EQ(screen.presentedViewController(), nullptr);
  EXPECT_EQ(screen.navigationRoutes(), routes);
  EXPECT_FALSE(inside.buttonStackView()->isHidden());
  EXPECT_EQ(screen.view()->subviews().front(), screen.navigationMapView());
  EXPECT_EQ(freeDrives(), drivesBefore + 1);
}

// A report that comes before the banners are in still ends that session; each session is
// dismissed once, and the next session's report is its own.
TEST_F(NavigationHandOverTest, ADismissalBeforeThePresentationEndsIsHonouredOncePerSession) {
  auto& screen = previewing();
  AdvancedViewControllerTestApi inside(screen);
  // The same screen runs two sessions, so state left by the first dismissal must not swallow the
  // second.
  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE(session);
    ui::simulateTap(*inside.startButton());
    auto navigation = navigationView();
    ASSERT_NE(navigation, nullptr);
    ASSERT_FALSE(navigation->bottomBannerContainerView()->isShown());
    const int drivesBefore = freeDrives();
    // Two reports arrive before the banners are shown, and the session must still end, and only
    // once.
    navigation->delegate()->navigationViewControllerDidDismiss(*navigation, true);
    navigation->delegate()->navigationViewControllerDidDismiss(*navigation, true);
    queue().runUntilIdle();
    advance(1.1);
    queue().runUntilIdle();
    EXPECT_EQ(screen.presentedViewController(), nullptr);
    EXPECT_FALSE(navigation->bottomBannerContainerView()->isShown());
    EXPECT_EQ(screen.view()->subviews().front(), screen.navigationMapView());
    EXPECT_FALSE(inside.buttonStackView()->isHidden());
    EXPECT_EQ(freeDrives(), drivesBefore + 1);
  }
}

TEST_F(NavigationHandOverTest, CancelReturnsToBrowsingAndEndsTheCarNavigationOnlyWhenThereIsOne) {
  for (bool carNavigates : {false, true}) {
    SCOPED_TRACE(carNavigates);
    auto& screen = previewing();
    AdvancedViewControllerTestApi inside(screen);
    queue().runUntilIdle();
    // Making the car navigate first checks that cancelling the preview also ends the car's
    // guidance.
    if (carNavigates) carPlay().beginNavigationWithCarPlay(kPlaces.at("stadium"));
    const int drivesBefore = freeDrives();
    env.analytics.clear();

    ui::simulateTap(*inside.cancelButton());
    queue().runUntilIdle();
    EXPECT_EQ(env.analytics.names(), std::vector<std::string>{"navigation_cancelled"});
    EXPECT_EQ(lastEvent("navigation_cancelled"), (analytics::Parameters{{"map_style", allStyles()[0].url}}));
    EXPECT_FALSE(screen.navigationRoutes());
    EXPECT_FALSE(screen.navigationMapView()->routes());
    EXPECT_TRUE(inside.buttonStackView()->isHidden());
    EXPECT_EQ(inside.saveWaypointButton(), nullptr);
    // Without the save-waypoint button, the stack holds 2 views.
    EXPECT_EQ(inside.buttonStackView()->arrangedSubviews().size(), 2u);
    EXPECT_FALSE(inside.searchBarContainer()->isHidden());
    EXPECT_FALSE(inside.centerCursorView()->isHidden());
    EXPECT_FALSE(inside.waypointButton()->isHidden());
    EXPECT_FALSE(inside.pendingDestinationCoordinate());
    EXPECT_FALSE(inside.pendingDestinationName());
    EXPECT_EQ(freeDrives(), drivesBefore + 1);
    EXPECT_EQ(count(Kind::cancelRoutesPreview), 1);
    EXPECT_EQ(count(Kind::exitNavigation), carNavigates ? 1 : 0);
    if (carNavigates) {
      // Index 2 comes after the preview and the begin, and it must be flagged as a cancel.
      EXPECT_TRUE(carPlayRequests->requests()[2].byCanceling);
      EXPECT_EQ(carPlay().carPlayNavigationViewController(), nullptr);
    }
    app.reset();
    queue().clear();
  }
}

TEST_F(NavigationHandOverTest, TheCarEndingNavigationRestoresTheMapAndBrowsing) {
  auto& screen = previewing();
  AdvancedViewControllerTestApi inside(screen);
  ui::simulateTap(*inside.startButton());
  queue().runUntilIdle();
  auto navigation = navigationView();
  ASSERT_NE(navigation, nullptr);

  // What the car side does when its guidance ends: routes cleared, view dismissed at once.
  auto mapView = navigation->navigationMapView();
  // Routes are cleared first, so the restored screen falls back to browsing rather than to the
  // preview.
  screen.setNavigationRoutes(std::nullopt);
  std::weak_ptr<AdvancedViewController> weak = app->mapScreen();
  // The completion holds the screen weakly, so it neither keeps the screen alive nor acts on it
  // once the screen is gone.
  navigation->dismiss(false, [weak, mapView] {
    if (auto self = weak.lock()) self->restoreMapAfterNavigation(mapView);
  });
  // The test's reference is dropped before the queue runs the dismissal.
  navigation.reset();
  queue().runUntilIdle();

  EXPECT_EQ(screen.presentedViewController(), nullptr);
  EXPECT_EQ(screen.activeNavigationViewController(), nullptr);
  EXPECT_EQ(screen.navigationMapView(), mapView);
  EXPECT_EQ(screen.view()->subviews().front(), mapView);
  // With no routes, the controls stay hidden and the search bar is back, as in browsing.
  EXPECT_TRUE(inside.buttonStackView()->isHidden());
  EXPECT_FALSE(inside.searchBarContainer()->isHidden());
  EXPECT_FALSE(mapView->routes());
}

}  // namespace
}  // namespace vendrosk::testing
