/*
 * Drives NavigationViewController through full presentation on virtual windows. It checks that the
 * parts exist before the view loads and that the given map view fills the screen under the
 * banners. It also runs phone and CarPlay sessions side by side, replaces the kit's banners with
 * custom ones, times banner show and hide, and follows guidance to arrival. Further tests cover
 * the camera and control buttons, dismissal reports, day and night style choice, and style
 * settings seen in rendered pixels. NavigationViewTest builds a phone window with a root
 * controller. makeNavigation wires the options to the fixture's provider and keeps the map view in
 * mapView_, present shows the controller full screen and lays out the window, and drive installs a
 * simulated drive and advances the clock.
 */
#include "kits/navigation/ui/navigation_view_controller.h"

#include <gtest/gtest.h>

#include "kits/navigation/simulated_drive_source.h"
#include "kits/navigation/ui/appearance_roles.h"
#include "navigation_ui_fixture.h"
#include "platform/location/geodesy.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"

namespace {

using nav::NavigationViewController;
namespace role = nav::appearance_role;
namespace slot = nav::appearance_slot;

// Records whether each dismissal came from cancelling. By default it leaves the controller
// presented, so the test can see that the delegate, not the kit, decides.
class DismissalRecorder : public nav::NavigationViewControllerDelegate {
 public:
  void navigationViewControllerDidDismiss(NavigationViewController& controller, bool byCanceling) override {
    dismissals.push_back(byCanceling);
    if (dismissesItself) controller.dismiss(false);
  }
  std::vector<bool> dismissals;
  bool dismissesItself = false;
};

// Styles that count how often the view activates them.
template <typename Base>
class CountingStyle : public Base {
 public:
  // Counts each activation after the base style's apply, so tests can tell which style the
  // controller activated and how often.
  void apply() override {
    Base::apply();
    ++applied;
  }
  int applied = 0;
};

class NavigationViewTest : public navuitest::NavigationUiTest {
 protected:
  void SetUp() override {
    NavigationUiTest::SetUp();
    // A new phone window and root controller for each test; the queue then runs so the window's
    // setup settles before anything is presented.
    window_ = std::make_shared<ui::Window>(ui::DisplayEnvironment::phone());
    root_ = std::make_shared<ui::ViewController>();
    window_->setRootViewController(root_);
    queue().runUntilIdle();
  }
  void TearDown() override {
    // Detaches any simulated drive before the base TearDown clears the queue and the appearance
    // store.
    provider_->setLocationSource(nullptr);
    NavigationUiTest::TearDown();
  }

  std::shared_ptr<NavigationViewController> makeNavigation(const nav::RouteSet& routes) {
    nav::NavigationOptions options;
    options.navigationCore = provider_;
    options.voiceController = &provider_->routeVoiceController();
    options.eventsManager = &provider_->eventsManager();
    // Both counting styles are passed, day first then night, so tests can check which one the
    // controller activates.
    options.styles = {day_, night_};
    // Keeps the map view in mapView_ for assertions and hands the same view to the controller.
    options.navigationMapView = mapView_ = makeMapView();
    return std::make_shared<NavigationViewController>(routes, options);
  }

  void present(const std::shared_ptr<NavigationViewController>& navigation) {
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    // Presents without animation, then runs the queue and lays out, so frames are final when
    // present returns.
    root_->present(navigation, false);
    queue().runUntilIdle();
    window_->layoutNow();
  }

  void drive(const nav::RouteSet& routes, double seconds) {
    // Installs a new simulated drive of the main route as the location source, then advances the
    // clock by the given seconds.
    provider_->setLocationSource(std::make_shared<nav::SimulatedDriveSource>(routes.mainRoute()));
    queue().advance(seconds);
  }

  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::ViewController> root_;
  std::shared_ptr<nav::NavigationMapView> mapView_;
  // New counting styles for each fixture. The dark-mode test replaces them for each case before
  // makeNavigation reads them.
  std::shared_ptr<CountingStyle<nav::DayStyle>> day_ = std::make_shared<CountingStyle<nav::DayStyle>>();
  std::shared_ptr<CountingStyle<nav::NightStyle>> night_ = std::make_shared<CountingStyle<nav::NightStyle>>();
};

TEST_F(NavigationViewTest, PartsExistBeforePresentationAndTheGivenMapViewMovesIn) {
  const auto routes = routeBetween('A', 'F');
  auto navigation = makeNavigation(routes);
  // The constructor builds these parts, before the view is loaded.
  EXPECT_TRUE(navigation->topBannerContainerView());
  EXPECT_TRUE(navigation->bottomBannerContainerView());
  EXPECT_TRUE(navigation->wayNameView());
  EXPECT_TRUE(navigation->floatingStackView());
  EXPECT_TRUE(navigation->speedLimitView());
  EXPECT_EQ(navigation->navigationMapView(), mapView_);
  EXPECT_FALSE(navigation->isViewLoaded());

  present(navigation);
  // Presentation moves the given map view into the controller's view, where it fills the window.
  EXPECT_EQ(mapView_->superview(), navigation->view().get());
  EXPECT_TRUE(mapView_->isDescendantOf(*window_));
  EXPECT_EQ(mapView_->frame(), window_->bounds());
  // Banners above the map, at their edges.
  const auto& subviews = navigation->view()->subviews();
  // The map is the first subview, so every banner draws above it.
  EXPECT_EQ(subviews.front(), mapView_);
  EXPECT_EQ(navigation->topBannerContainerView()->frame().origin.y, 0);
  EXPECT_EQ(navigation->bottomBannerContainerView()->frame().maxY(), window_->bounds().maxY());
}

// The kit's look, with an amber top banner on car screens only.
class CarAccentStyle : public nav::DayStyle {
 public:
  static constexpr ui::Color kAmber = ui::Color::rgba(1, 0.75, 0);
  // After the kit's look, sets the top banner container background for CarPlay only.
  void apply() override {
    nav::DayStyle::apply();
    ui::AppearanceStore::shared().set(role::kTopBannerContainer, ui::UserInterfaceIdiom::carPlay,
                                      std::nullopt, slot::kBackgroundColor, kAmber);
  }
};

TEST_F(NavigationViewTest, APhoneAndACarScreenNavigateAtOnceEachForItsOwnDisplay) {
  auto carWindow = std::make_shared<ui::Window>(ui::DisplayEnvironment::carPlay());
  auto carRoot = std::make_shared<ui::ViewController>();
  carWindow->setRootViewController(carRoot);
  queue().runUntilIdle();

  const auto routes = routeBetween('A', 'F');
  const auto style = std::make_shared<CarAccentStyle>();
  auto navigationIn = [&](ui::ViewController& presenter) {
    nav::NavigationOptions options;
    options.navigationCore = provider_;
    // The same style serves as both day and night, so either choice applies the CarPlay accent.
    options.styles = {style, style};
    // Each controller takes the display environment of the presenter it lands on, and its map view
    // takes the matching idiom.
    options.displayEnvironment = presenter.displayEnvironment();
    options.navigationMapView = makeMapView(options.displayEnvironment.idiom);
    auto navigation = std::make_shared<NavigationViewController>(routes, options);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    presenter.present(navigation, false);
    return navigation;
  };
  auto onPhone = navigationIn(*root_);
  auto onCar = navigationIn(*carRoot);
  queue().runUntilIdle();
  window_->layoutNow();
  carWindow->layoutNow();

  struct Expect {
    std::shared_ptr<NavigationViewController> navigation;
    ui::Window* window;
    ui::Size size;
    double safeTop;
  };
  // Phone is 390x844 with a 47-point top safe area and the car screen is 800x480 with none; each
  // controller must fill its own window and keep its banners at the edges.
  for (const Expect& e :
       {Expect{onPhone, window_.get(), {390, 844}, 47}, Expect{onCar, carWindow.get(), {800, 480}, 0}}) {
    SCOPED_TRACE(e.size.width);
    EXPECT_EQ(e.navigation->window(), e.window);
    EXPECT_EQ(e.navigation->view()->frame(), (ui::Rect{{0, 0}, e.size}));
    EXPECT_EQ(e.navigation->navigationMapView()->frame(), (ui::Rect{{0, 0}, e.size}));
    const auto& top = e.navigation->topBannerContainerView();
    EXPECT_EQ(top->frame().width(), e.size.width);
    // The top banner sees its own display's top safe-area inset.
    EXPECT_EQ(e.navigation->topBanner()->safeAreaInsets().top, e.safeTop);
    EXPECT_EQ(e.navigation->bottomBannerContainerView()->frame().maxY(), e.size.height);
  }
  // Each screen's banners took its own idiom's settings.
  EXPECT_EQ(onCar->topBannerContainerView()->backgroundColor(), CarAccentStyle::kAmber);
  EXPECT_NE(onPhone->topBannerContainerView()->backgroundColor(), CarAccentStyle::kAmber);
}

TEST_F(NavigationViewTest, CustomBannersTakeTheKitsPlaceInTheContainers) {
  const auto routes = routeBetween('A', 'F');
  nav::NavigationOptions options;
  options.navigationCore = provider_;
  options.topBanner = std::make_shared<ui::View>();
  // Height constraints give the custom banners their sizes, 80 points on top and 60 below.
  options.topBanner->heightAnchor().equalToConstant(80)->setActive(true);
  options.bottomBanner = std::make_shared<ui::View>();
  options.bottomBanner->heightAnchor().equalToConstant(60)->setActive(true);
  auto navigation = std::make_shared<NavigationViewController>(routes, options);
  // With custom banners the controller makes neither kit banner, so both accessors return null.
  EXPECT_EQ(navigation->topBanner(), nullptr);
  EXPECT_EQ(navigation->bottomBanner(), nullptr);
  // The custom top banner is placed in its container at construction, before presentation.
  EXPECT_EQ(options.topBanner->superview(), navigation->topBannerContainerView().get());
  // Without a map view of its own, the view makes one on the provider's streams.
  ASSERT_TRUE(navigation->navigationMapView());
  present(navigation);
  const double safeTop = window_->displayEnvironment().safeArea().top;
  // The custom banner sits just below the top safe area at full width, and the container's height
  // is the safe inset plus 80.
  EXPECT_EQ(options.topBanner->frame(), (ui::Rect{{0, safeTop}, {window_->bounds().size.width, 80}}));
  EXPECT_EQ(navigation->topBannerContainerView()->frame().size.height, safeTop + 80);
  EXPECT_EQ(navigation->bottomBannerContainerView()->frame().size.height,
            window_->displayEnvironment().safeArea().bottom + 60);
}

TEST_F(NavigationViewTest, BannersRunTheirBlocksAndCompletionsOnTheClock) {
  auto navigation = makeNavigation(routeBetween('A', 'F'));
  present(navigation);
  struct Case {
    bool top;
    bool show;
    bool animated;
    double duration;
  };
  // Six cases cover top and bottom containers, showing and hiding, at once with 0.2 s and animated
  // with 1.0 s.
  for (const Case c :
       {Case{false, false, false, 0.2}, Case{true, false, false, 0.2}, Case{false, true, true, 1.0},
        Case{true, true, true, 1.0}, Case{true, false, true, 1.0}, Case{false, false, true, 1.0}}) {
    SCOPED_TRACE(std::string(c.top ? "top " : "bottom ") + (c.show ? "show " : "hide ") +
                 (c.animated ? "animated" : "at once"));
    const auto& banner =
        c.top ? navigation->topBannerContainerView() : navigation->bottomBannerContainerView();
    // The way name's alpha starts opposite to the target, so the block's change can be seen and
    // its midway value measured.
    navigation->wayNameView()->setAlpha(c.show ? 0 : 1);
    const double start = queue().now();
    int blocks = 0;
    std::optional<double> completedAt;
    auto block = [&] {
      ++blocks;
      navigation->wayNameView()->setAlpha(c.show ? 1 : 0);
    };
    auto completion = [&](bool) { completedAt = queue().now(); };
    if (c.show) {
      banner->show(c.animated, c.duration, block, completion);
    } else {
      banner->hide(c.animated, c.duration, block, completion);
    }
    // Even when animated, the block runs once, synchronously, and the model values isShown and
    // alpha take their end state at once; only the presented values move over time.
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(banner->isShown(), c.show);
    EXPECT_EQ(banner->alpha(), c.show ? 1 : 0);
    EXPECT_EQ(navigation->wayNameView()->alpha(), c.show ? 1 : 0);
    // Without animation the completion runs when the queue runs, with no clock time passing.
    if (!c.animated) {
      queue().runUntilIdle();
      EXPECT_EQ(completedAt, start);
      continue;
    }
    // Halfway through, the completion is still pending and the presented alpha is strictly between
    // 0.01 and 0.99.
    queue().advance(c.duration / 2);
    EXPECT_FALSE(completedAt.has_value());
    const double midway = navigation->wayNameView()->presented().alpha;
    EXPECT_GT(midway, 0.01);
    EXPECT_LT(midway, 0.99);
    queue().advance(c.duration / 2);
    ASSERT_TRUE(completedAt.has_value());
    // The completion fires exactly at start plus duration.
    EXPECT_DOUBLE_EQ(*completedAt, start + c.duration);
  }
  // Hidden banners sit beyond their edges.
  auto top = navigation->topBannerContainerView();
  // Hidden at once, the top container is shifted by its transform until its bottom edge is at or
  // above the screen's top.
  top->hide(false, 0);
  EXPECT_LE(top->frame().maxY() + top->transform().ty, 0);
}

TEST_F(NavigationViewTest, GuidanceFollowsTheDriveAndArrivalShowsTheEndPanel) {
  const auto routes = routeBetween('A', 'F');
  auto navigation = makeNavigation(routes);
  present(navigation);
  // Presenting starts active guidance on the provider and puts the map view into guiding mode with
  // the routes drawn.
  EXPECT_EQ(provider_->tripSession().state(), nav::SessionState::activeGuidance);
  EXPECT_TRUE(mapView_->isGuiding());
  ASSERT_TRUE(mapView_->routes().has_value());

  drive(routes, 3);
  ASSERT_TRUE(navigation->routeProgress().has_value());
  const auto first = *navigation->routeProgress();
  const auto& banner = *navigation->topBanner();
  ASSERT_NE(first.upcomingStep(), nullptr);
  // The top banner shows the upcoming step's instruction.
  EXPECT_EQ(banner.primaryLabel()->text(), first.upcomingStep()->instruction);
  EXPECT_FALSE(navigation->bottomBanner()->remainingTimeLabel()->text().empty());
  EXPECT_FALSE(navigation->stepListView()->cells().empty());
  const std::string firstInstruction = banner.primaryLabel()->text();

  // Further on, the banner shows a later manoeuvre.
  drive(routes, 30);
  const auto later = *navigation->routeProgress();
  EXPECT_GT(later.distanceTraveled, first.distanceTraveled);
  EXPECT_NE(banner.primaryLabel()->text(), firstInstruction);

  // The end panel stays hidden until arrival; driving a further 600 s reaches F.
  EXPECT_TRUE(navigation->endOfRouteView()->isHidden());
  drive(routes, 600);
  EXPECT_TRUE(navigation->routeProgress()->arrived);
  EXPECT_FALSE(navigation->endOfRouteView()->isHidden());
}

TEST_F(NavigationViewTest, CameraFollowsTheDriverAndTheControlsSwitchViews) {
  const auto routes = routeBetween('A', 'F');
  auto navigation = makeNavigation(routes);
  present(navigation);
  drive(routes, 5);
  auto& map = mapView_->mapView()->map();
  ASSERT_TRUE(mapView_->latestLocation().has_value());
  EXPECT_TRUE(navigation->isFollowing());
  // While following, the target camera uses zoom 16.5 and is centred within a metre of the latest
  // location.
  EXPECT_EQ(map.targetCameraState().zoom, 16.5);
  EXPECT_LT(location::distanceMeters(map.targetCameraState().center, mapView_->latestLocation()->coordinate),
            1);

  // The pull handle opens the list of the manoeuvres ahead, and closes it again.
  EXPECT_FALSE(navigation->isStepListShown());
  navigation->bottomBanner()->pullHandle()->simulateTap();
  EXPECT_TRUE(navigation->isStepListShown());
  const auto& progress = *navigation->routeProgress();
  const auto& steps = progress.currentLeg().steps;
  // The step list has one cell for each step after the current one in the current leg; for
  // example, with 4 steps at index 1 it has 2 cells, the first showing step 2.
  ASSERT_EQ(navigation->stepListView()->cells().size(), steps.size() - progress.stepIndex - 1);
  EXPECT_EQ(navigation->stepListView()->cells().front()->primaryLabel()->text(),
            steps[progress.stepIndex + 1].instruction);
  navigation->bottomBanner()->pullHandle()->simulateTap();
  EXPECT_FALSE(navigation->isStepListShown());

  // Overview stops following and fits the routes; resume follows again.
  navigation->overviewButton()->simulateTap();
  EXPECT_FALSE(navigation->isFollowing());
  EXPECT_FALSE(navigation->resumeButton()->isHidden());
  // After a second of the overview animation the camera has zoomed out below the following zoom.
  queue().advance(1);
  EXPECT_LT(map.cameraState().zoom, 16.5);
  navigation->resumeButton()->simulateTap();
  EXPECT_TRUE(navigation->isFollowing());
  EXPECT_TRUE(navigation->resumeButton()->isHidden());
  // Resume sets the following target zoom again.
  EXPECT_EQ(map.targetCameraState().zoom, 16.5);

  // Mute silences the provider's voice; the report button opens the feedback sheet.
  navigation->muteButton()->simulateTap();
  // The mute tap reaches the provider's voice controller, and the button then offers the opposite
  // action.
  EXPECT_TRUE(provider_->routeVoiceController().isMuted());
  EXPECT_EQ(navigation->muteButton()->title(), "Unmute");
  navigation->reportButton()->simulateTap();
  EXPECT_FALSE(navigation->feedbackSheetView()->isHidden());
  navigation->feedbackSheetView()->dismissButton()->simulateTap();
  EXPECT_TRUE(navigation->feedbackSheetView()->isHidden());
}

TEST_F(NavigationViewTest, DismissalIsReportedForCancelAndAfterArrival) {
  const auto routes = routeBetween('A', 'F');
  auto delegate = std::make_shared<DismissalRecorder>();
  {
    auto navigation = makeNavigation(routes);
    navigation->setDelegate(delegate);
    present(navigation);
    // Cancel reports true, meaning dismissal by cancelling.
    navigation->bottomBanner()->cancelButton()->simulateTap();
    EXPECT_EQ(delegate->dismissals, std::vector<bool>{true});
    // The delegate decides: the view is still presented.
    queue().advance(1);
    // A second later the controller is still presented, because the recorder does not dismiss it.
    EXPECT_EQ(root_->presentedViewController(), navigation);

    // Driving to arrival shows the end panel, and its done button reports false.
    drive(routes, 600);
    navigation->endOfRouteView()->doneButton()->simulateTap();
    EXPECT_EQ(delegate->dismissals, (std::vector<bool>{true, false}));
    // Dismissed here so the next controller can be presented from the same root.
    root_->dismiss(false);
    queue().runUntilIdle();
  }
  // Without a delegate the kit dismisses the view itself.
  auto navigation = makeNavigation(routes);
  present(navigation);
  navigation->bottomBanner()->cancelButton()->simulateTap();
  // Without a delegate, cancel dismisses the controller within a second and ends guidance on the
  // map view.
  queue().advance(1);
  EXPECT_EQ(root_->presentedViewController(), nullptr);
  EXPECT_FALSE(mapView_->isGuiding());
}

TEST_F(NavigationViewTest, NightStyleIsActivatedInDarkModeWhenAsked) {
  struct Case {
    ui::UserInterfaceStyle interface;
    bool nightInDark;
    nav::StyleType expected;
  };
  // With the flag on, dark and unspecified overrides both give night and light gives day; with the
  // flag off, dark gives day.
  for (const Case c : {Case{ui::UserInterfaceStyle::dark, true, nav::StyleType::night},
                       Case{ui::UserInterfaceStyle::unspecified, true, nav::StyleType::night},
                       Case{ui::UserInterfaceStyle::light, true, nav::StyleType::day},
                       Case{ui::UserInterfaceStyle::dark, false, nav::StyleType::day}}) {
    window_->setOverrideUserInterfaceStyle(c.interface);
    // New styles for each case, so the applied count starts at zero.
    day_ = std::make_shared<CountingStyle<nav::DayStyle>>();
    night_ = std::make_shared<CountingStyle<nav::NightStyle>>();
    auto navigation = makeNavigation(routeBetween('A', 'F'));
    navigation->setUsesNightStyleInDarkMode(c.nightInDark);
    present(navigation);
    ASSERT_TRUE(navigation->activeStyle());
    EXPECT_EQ(navigation->activeStyle()->styleType(), c.expected);
    // Night is applied once when chosen and never otherwise.
    EXPECT_EQ(night_->applied, c.expected == nav::StyleType::night ? 1 : 0);
    // The map shows the active style's design.
    EXPECT_EQ(mapView_->mapView()->map().requestedStyleURI(), navigation->activeStyle()->mapStyleURL());
    // Dismissed so the next case can present from the same root.
    root_->dismiss(false);
    queue().runUntilIdle();
  }
}

TEST_F(NavigationViewTest, SwitchingToLightDuringGuidanceLoadsTheDayDesignAndRedrawsTheRoutes) {
  const auto routes = routeBetween('A', 'F');
  window_->setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  auto navigation = makeNavigation(routes);
  navigation->setUsesNightStyleInDarkMode(true);
  present(navigation);
  ASSERT_EQ(navigation->activeStyle(), night_);
  // Runs the queue so the night design finishes loading with the route drawn on it.
  queue().runUntilIdle();
  auto& map = mapView_->mapView()->map();
  EXPECT_EQ(map.style().uri(), night_->mapStyleURL());
  EXPECT_TRUE(map.style().layerExists("navigation.route.main.line"));

  // Switches the override to light; the short drive and the idle queue give the controller time to
  // switch styles and load the day design.
  window_->setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::light);
  drive(routes, 2);
  queue().runUntilIdle();
  EXPECT_EQ(navigation->activeStyle(), day_);
  EXPECT_EQ(day_->applied, 2);  // at creation (before the flag was set) and now
  EXPECT_EQ(map.style().uri(), day_->mapStyleURL());
  // The route layers are drawn again on the newly loaded day design.
  EXPECT_TRUE(map.style().layerExists("navigation.route.main.line"));
}

// Equal within 8-bit rounding.
bool closeTo(ui::Color a, ui::Color b) {
  // The tolerance is 0.01 on each channel, alpha included.
  return std::abs(a.red - b.red) < 0.01 && std::abs(a.green - b.green) < 0.01 &&
         std::abs(a.blue - b.blue) < 0.01 && std::abs(a.alpha - b.alpha) < 0.01;
}

// Pixels of a colour close to `colour` inside a rectangle (in points) of a rendering at scale 1.
int pixelsNear(const ui::PixelBuffer& pixels, const ui::Rect& rect, ui::Color colour) {
  // Point coordinates are truncated to pixel indices, which holds only for a scale-1 rendering.
  // Alpha is ignored and the tolerance is 0.02 per channel.
  int count = 0;
  // Truncated bounds: a rect from x 10.7 to 20.2 scans columns 10 to 19.
  for (int y = static_cast<int>(rect.minY()); y < static_cast<int>(rect.maxY()); ++y) {
    for (int x = static_cast<int>(rect.minX()); x < static_cast<int>(rect.maxX()); ++x) {
      const ui::Color p = pixels.pixel(x, y);
      if (std::abs(p.red - colour.red) < 0.02 && std::abs(p.green - colour.green) < 0.02 &&
          std::abs(p.blue - colour.blue) < 0.02) {
        ++count;
      }
    }
  }
  return count;
}

// A day look that dresses the banners after the kit's own look, as an app's style does.
class DressedDayStyle : public nav::DayStyle {
 public:
  static constexpr ui::Color kPanel = ui::Color::rgba(0.20, 0.13, 0.07);
  static constexpr ui::Color kAccent = ui::Color::rgba(1.0, 0.0, 1.0);
  static ui::Font font() { return ui::Font::system(30, ui::FontWeight::medium); }

  // Writes after the base apply so these settings override the kit's; the views read them later,
  // when they are built.
  void apply() override {
    nav::DayStyle::apply();
    auto& store = ui::AppearanceStore::shared();
    const auto phone = ui::UserInterfaceIdiom::phone;
    store.set(role::kTopInstructionBanner, phone, std::nullopt, slot::kBackgroundColor, kPanel);
    store.set(role::kPrimaryInstructionText, phone, role::kTopInstructionBanner, slot::kFont, font());
    store.set(role::kBottomTripProgressBanner, phone, std::nullopt, slot::kBackgroundColor, kPanel);
    store.set(role::kRemainingTimeLabel, phone, std::nullopt, slot::kTextColor, kAccent);
    // Set for another idiom only: no effect on the phone.
    store.set(role::kArrivalTimeLabel, ui::UserInterfaceIdiom::carPlay, std::nullopt, slot::kTextColor,
              kAccent);
  }
};

TEST_F(NavigationViewTest, StyleSettingsMadeBeforeTheViewsExistDressTheRenderedBanners) {
  const ui::Color panel = DressedDayStyle::kPanel;
  const ui::Color accent = DressedDayStyle::kAccent;
  const auto routes = routeBetween('A', 'F');
  nav::NavigationOptions options;
  options.navigationCore = provider_;
  options.styles = {std::make_shared<DressedDayStyle>(), night_};
  options.navigationMapView = makeMapView();
  auto navigation = std::make_shared<NavigationViewController>(routes, options);
  present(navigation);
  drive(routes, 3);
  // Lays out again so labels filled during the drive have final frames before rendering.
  window_->layoutNow();

  const auto& top = *navigation->topBanner();
  const auto& bottom = *navigation->bottomBanner();
  EXPECT_EQ(top.primaryLabel()->font(), DressedDayStyle::font());
  EXPECT_EQ(bottom.remainingTimeLabel()->textColor(), accent);
  // The arrival colour was set for CarPlay only, so the phone label keeps another colour.
  EXPECT_NE(bottom.arrivalTimeLabel()->textColor(), accent);

  // Rendered at scale 1, so a point maps straight to a pixel for the checks below.
  const ui::PixelBuffer pixels = ui::renderToPixels(*window_, 1);
  // Converting to a null view gives the banner's rect in window coordinates, matching the pixel
  // buffer.
  const ui::Rect banner = top.instructionBanner()->convertRectTo(top.instructionBanner()->bounds(), nullptr);
  // Samples 4 points in from the banner's bottom-right corner, which must show the panel colour.
  EXPECT_TRUE(
      closeTo(pixels.pixel(static_cast<int>(banner.maxX()) - 4, static_cast<int>(banner.maxY()) - 4), panel));
  const ui::Rect trip =
      bottom.tripProgressBanner()->convertRectTo(bottom.tripProgressBanner()->bounds(), nullptr);
  // The trip banner is sampled 4 points in from the right and 6 up from the bottom.
  EXPECT_TRUE(
      closeTo(pixels.pixel(static_cast<int>(trip.maxX()) - 4, static_cast<int>(trip.maxY()) - 6), panel));
  const auto& time = *bottom.remainingTimeLabel();
  // More than 10 accent pixels inside the remaining-time label show that its text is drawn in the
  // accent colour.
  EXPECT_GT(pixelsNear(pixels, time.convertRectTo(time.bounds(), nullptr), accent), 10);
  const auto& arrival = *bottom.arrivalTimeLabel();
  // The arrival label has no accent pixels at all on the phone.
  EXPECT_EQ(pixelsNear(pixels, arrival.convertRectTo(arrival.bounds(), nullptr), accent), 0);
}

// A to D turns right at B off a street marked with three lanes and a 50 km/h limit, then left at
// C off a street with neither.
TEST_F(NavigationViewTest, TheLaneStripAndSpeedSignShowOnlyWhatTheRoadIsTaggedWith) {
  // Replaces the detour network with one where only the AB street carries lane and speed tags.
  // useRoads rebuilds the provider, so routes and the controller must be made after it.
  useRoads(
      {
          "A-------B-------X",
          "        |        ",
          "        |        ",
          "        C-------D",
          "        |        ",
          "        Y        ",
      },
      {.tags = {{"AB", "turn:lanes:forward=left|through|through;right maxspeed=50"}}});
  const auto routes = routeBetween('A', 'D');
  auto navigation = makeNavigation(routes);
  present(navigation);
  const auto& banner = *navigation->topBanner();
  // The usable flag of each lane view, in the order the banner holds them.
  const auto usableLanes = [&] {
    std::vector<bool> usable;
    for (const auto& lane : banner.lanes()) usable.push_back(lane->isUsable());
    return usable;
  };

  drive(routes, 2);
  ASSERT_TRUE(navigation->routeProgress());
  ASSERT_EQ(navigation->routeProgress()->stepIndex, 0u);
  EXPECT_EQ(navigation->routeProgress()->upcomingStep()->maneuverDirection, nav::ManeuverDirection::right);
  EXPECT_FALSE(banner.laneStrip()->isHidden());
  // For the right turn at B only the third lane, tagged through;right, is usable.
  EXPECT_EQ(usableLanes(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(
      banner.lanes()[2]->indications(),
      (std::vector<nav::ManeuverDirection>{nav::ManeuverDirection::straight, nav::ManeuverDirection::right}));
  for (const auto& lane : banner.lanes()) EXPECT_EQ(lane->superview(), banner.laneStrip().get());
  // The speed sign shows AB's 50 km/h limit.
  EXPECT_EQ(navigation->speedLimitView()->speedLimit(), 50);

  // Past B, on toward the turn at C.
  for (int second = 0; second < 60 && navigation->routeProgress()->stepIndex == 0; ++second)
    queue().advance(1);
  // Step 1 is the stretch from B toward the turn at C, on a street with no tags.
  ASSERT_EQ(navigation->routeProgress()->stepIndex, 1u);
  EXPECT_EQ(navigation->routeProgress()->upcomingStep()->maneuverType, nav::ManeuverType::turn);
  // Within lane distance of C, the strip is still hidden and holds no lanes, because that street
  // has no lane tags.
  EXPECT_LE(navigation->routeProgress()->distanceToNextManeuver, nav::TopBannerView::kLaneDistance);
  EXPECT_TRUE(banner.laneStrip()->isHidden());
  EXPECT_TRUE(banner.lanes().empty());
  // With no maxspeed tag on that street, the sign shows no limit.
  EXPECT_EQ(navigation->speedLimitView()->speedLimit(), std::nullopt);
}

}  // namespace
