/*
 * Runs the turn-by-turn screen. The constructor settles the style list, makes a map view from the
 * provider's streams when none was given, and builds the banners and overlays. loadView puts them
 * in a RootView and wires each button to a controller action through weak references.
 * viewDidAppear starts guidance, subscribing to route progress, matched locations and route
 * changes; their handlers refresh the banners, step list, speed sign, arrival panel and camera.
 * Style changes all pass through activateStyleForInterface, which applies a style only when it
 * differs from the active one and reloads the map design once guidance runs.
 */
#include "kits/navigation/ui/navigation_view_controller.h"

#include <algorithm>
#include <cmath>

#include "kits/navigation/localization.h"
#include "kits/navigation/route_voice_controller.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/window.h"

namespace nav {

namespace {

namespace role = nav::appearance_role;

// Camera settings handleLocation uses for each fix while following the driver. kOverlayMargin is
// the gap RootView keeps between the banners, the screen edges and the floating overlays.
constexpr double kFollowZoom = 16.5;
constexpr double kFollowPitch = 40;
constexpr double kFollowEase = 0.9;
constexpr double kOverlayMargin = 12;

// Shared by the overview, mute and report buttons so all three take the floating-map-button
// appearance and the same rounded corners.
std::shared_ptr<KitButton> floatingButton(ui::UserInterfaceIdiom idiom, std::string title) {
  auto button = std::make_shared<KitButton>(KitAppearance(role::kFloatingMapButton, idiom), std::move(title));
  button->layer().setCornerRadius(10);
  return button;
}

}  // namespace

// The default answer ignores whether the user cancelled and always dismisses animated.
void NavigationViewControllerDelegate::navigationViewControllerDidDismiss(
    NavigationViewController& controller, bool /*byCanceling*/) {
  controller.dismiss(true);
}

// The screen's root: lays its parts out from the controller on every layout pass.
class NavigationViewController::RootView : public KitPanel {
 public:
  // The controller is held weakly, so the root view does not keep its controller alive.
  RootView(ui::UserInterfaceIdiom idiom, std::weak_ptr<ui::ViewController> controller)
      : KitPanel(KitAppearance(role::kNavigationRootView, idiom)), controller_(std::move(controller)) {}

  // The cast relies on loadView passing a NavigationViewController. Once the controller is gone,
  // only the panel's own layout pass runs.
  void layoutSubviews() override {
    if (auto controller = std::static_pointer_cast<NavigationViewController>(controller_.lock()))
      layout(*controller);
    KitPanel::layoutSubviews();
  }

 private:
  // Frames come from the bounds and the safe-area insets. The banners are placed first because
  // every overlay hangs off topHeight or bottomHeight.
  void layout(NavigationViewController& c) {
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    const ui::EdgeInsets safe = safeAreaInsets();
    // The map fills the bounds only while it is still a subview here; after it is installed
    // elsewhere, its frame is left alone.
    if (const auto& map = c.navigationMapView(); map && map->superview() == this) map->setFrame(bounds());

    // The kit's top banner reports its full height, inset included. A custom banner sits below the
    // inset inside its container: safe.top 47 and a fitting height 80 give a container 127 tall
    // with the banner at y 47, height 80.
    double topHeight;
    if (c.topBanner_) {
      c.topBanner_->setTopInset(safe.top);
      topHeight = c.topBanner_->preferredHeight();
    } else {
      topHeight = safe.top + c.options_.topBanner->fittingSize(width).height;
      c.options_.topBanner->setFrame({{0, safe.top}, {width, topHeight - safe.top}});
    }
    c.topContainer_->setFrame({{0, 0}, {width, topHeight}});

    // A custom bottom banner sits at the top of its container with the inset below it: safe.bottom
    // 34 and a fitting height 100 give bottomHeight 134, the container at height − 134, and the
    // banner spanning 0 to 100.
    double bottomHeight;
    if (c.bottomBanner_) {
      c.bottomBanner_->setBottomInset(safe.bottom);
      bottomHeight = c.bottomBanner_->preferredHeight();
    } else {
      bottomHeight = safe.bottom + c.options_.bottomBanner->fittingSize(width).height;
      c.options_.bottomBanner->setFrame({{0, 0}, {width, bottomHeight - safe.bottom}});
    }
    c.bottomContainer_->setFrame({{0, height - bottomHeight}, {width, bottomHeight}});

    // The badge is the text width plus 14 of padding on each side, capped 40 short of each screen
    // edge. At width 390, text 200 gives 228 and text 400 gives 310. The badge sits 48 above the
    // bottom banner and is 34 tall, which leaves a 14 gap.
    const double labelWidth = std::min(width - 80, c.wayNameLabel_->intrinsicContentSize().width + 28);
    const double badgeTop = height - bottomHeight - 48;
    c.wayName_->setFrame({{(width - labelWidth) / 2, badgeTop}, {labelWidth, 34}});
    c.wayNameLabel_->setFrame({{14, 0}, {labelWidth - 28, 34}});
    // A radius of half the 34 height rounds the badge ends fully.
    c.wayName_->layer().setCornerRadius(17);

    const ui::Size stack = c.floatingStack_->fittingSize();
    // The button stack is pinned top-right just under the top banner; the 56 × 56 speed sign takes
    // the same row on the left.
    c.floatingStack_->setFrame({{width - kOverlayMargin - stack.width, topHeight + kOverlayMargin}, stack});
    c.speedLimit_->setFrame({{kOverlayMargin, topHeight + kOverlayMargin}, {56, 56}});
    const ui::Size resume = c.resumeButton_->fittingSize();
    // Above the road-name badge, which may run the width of the screen.
    c.resumeButton_->setFrame({{kOverlayMargin, badgeTop - kOverlayMargin - resume.height}, resume});

    // The step list fills the space between the banners; the max keeps the height at zero rather
    // than negative when the banners take the whole screen.
    c.stepList_->setFrame({{0, topHeight}, {width, std::max(0.0, height - topHeight - bottomHeight)}});
    // The arrival panel is pinned to the bottom at its fixed height plus the bottom inset. The
    // feedback sheet is 132 tall, inset 24 on each side, and placed just above the vertical
    // middle.
    const double endHeight = EndOfRouteView::kHeight + safe.bottom;
    c.endOfRoute_->setFrame({{0, height - endHeight}, {width, endHeight}});
    c.feedback_->setFrame({{24, height / 2 - 70}, {width - 48, 132}});
  }

  std::weak_ptr<ui::ViewController> controller_;
};

// Styles, map view, banners and overlays are all made here, so every accessor returns a live
// object before loadView runs.
NavigationViewController::NavigationViewController(RouteSet routes, NavigationOptions options)
    : routes_(std::move(routes)), options_(std::move(options)) {
  const ui::UserInterfaceIdiom idiom = options_.displayEnvironment.idiom;
  // Replacing an empty list guarantees activateStyleForInterface always has a front() to fall back
  // to.
  if (options_.styles.empty())
    options_.styles = {std::make_shared<DayStyle>(), std::make_shared<NightStyle>()};
  // The first look is in force before any view is made, so the views take its appearance.
  activateStyleForInterface();

  // A map view is made only when none was handed in and a provider exists; otherwise it stays null
  // and every use below checks for it. Its streams are narrowed to the location and the progress
  // alone.
  if (!options_.navigationMapView && options_.navigationCore) {
    auto& streams = options_.navigationCore->navigation();
    options_.navigationMapView = std::make_shared<NavigationMapView>(
        streams.locationMatching().map([](const MapMatchingState& state) { return state.location; }),
        streams.routeProgress().map([](const RouteProgressState& state) { return state.routeProgress; }),
        ui::Rect{}, idiom);
  }

  // A custom banner gets a generic container. Otherwise the kit's banner serves as both container
  // and banner, and topBanner_ being non-null is what layout and handleProgress test.
  if (options_.topBanner) {
    topContainer_ = std::make_shared<BannerContainerView>(KitAppearance(role::kTopBannerContainer, idiom),
                                                          BannerContainerView::Edge::top);
    topContainer_->addSubview(options_.topBanner);
  } else {
    topBanner_ = std::make_shared<TopBannerView>(idiom);
    topContainer_ = topBanner_;
  }
  if (options_.bottomBanner) {
    bottomContainer_ = std::make_shared<BannerContainerView>(KitAppearance(role::kBottomBannerStrip, idiom),
                                                             BannerContainerView::Edge::bottom);
    bottomContainer_->addSubview(options_.bottomBanner);
  } else {
    bottomBanner_ = std::make_shared<BottomBannerView>(idiom);
    bottomContainer_ = bottomBanner_;
  }
  // The overlays are built after the containers and with the same idiom, so they too take the
  // active style's appearance.
  buildOverlays(idiom);
}

NavigationViewController::~NavigationViewController() = default;

// Each overlay that should appear only on demand starts hidden: the road-name badge until a road
// name arrives, the resume button until the overview, and the step list, arrival panel and
// feedback sheet until asked for.
void NavigationViewController::buildOverlays(ui::UserInterfaceIdiom idiom) {
  wayName_ = std::make_shared<KitPanel>(KitAppearance(role::kRoadNameBadge, idiom));
  // The label's appearance derives from the badge's, so restyling the badge role also reaches the
  // label.
  wayNameLabel_ = std::make_shared<KitLabel>(wayName_->kitAppearance().child(role::kRoadNameLabel));
  wayNameLabel_->setTextAlignment(ui::TextAlignment::center);
  wayNameLabel_->setAdjustsFontSizeToFitWidth(true);
  // Long road names shrink down to kMinimumTextScale before they are cut.
  wayNameLabel_->setMinimumScaleFactor(kMinimumTextScale);
  wayName_->addSubview(wayNameLabel_);
  wayName_->setHidden(true);

  overviewButton_ = floatingButton(idiom, localizedText("nav_button_overview", "Overview"));
  muteButton_ = floatingButton(idiom, localizedText("nav_button_mute", "Mute"));
  reportButton_ = floatingButton(idiom, localizedText("nav_button_report", "Report"));
  floatingStack_ = std::make_shared<ui::StackView>(
      std::vector<std::shared_ptr<ui::View>>{overviewButton_, muteButton_, reportButton_});
  floatingStack_->setAxis(ui::LayoutAxis::vertical);
  floatingStack_->setSpacing(8);
  floatingStack_->setDebugName("floatingStackView");

  resumeButton_ = std::make_shared<KitButton>(KitAppearance(role::kResumeButton, idiom),
                                              localizedText("nav_button_resume", "Resume"));
  resumeButton_->layer().setCornerRadius(10);
  resumeButton_->setHidden(true);

  speedLimit_ = std::make_shared<SpeedLimitView>(KitAppearance(role::kSpeedLimitSign, idiom));
  stepList_ = std::make_shared<StepListView>(idiom);
  stepList_->setHidden(true);
  endOfRoute_ = std::make_shared<EndOfRouteView>(idiom);
  endOfRoute_->setHidden(true);
  feedback_ = std::make_shared<FeedbackSheetView>(idiom);
  feedback_->layer().setCornerRadius(14);
  feedback_->setHidden(true);
}

// The root starts at the display's bounds; the map view is added only if one exists.
void NavigationViewController::loadView() {
  auto root = std::make_shared<RootView>(options_.displayEnvironment.idiom, weak_from_this());
  root->setFrame(displayEnvironment().bounds());
  if (options_.navigationMapView) {
    // A map view handed in may come pinned by constraints elsewhere; here it is placed by frame.
    options_.navigationMapView->setTranslatesAutoresizingMaskIntoConstraints(true);
    root->addSubview(options_.navigationMapView);
  }
  for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
           wayName_, floatingStack_, resumeButton_, speedLimit_, stepList_, topContainer_, bottomContainer_,
           endOfRoute_, feedback_}) {
    root->addSubview(view);
  }

  // Controls hold the controller weakly: it owns them.
  std::weak_ptr<NavigationViewController> weak =
      std::static_pointer_cast<NavigationViewController>(shared_from_this());
  // Registers a touch-up-inside handler that holds a weak pointer and a plain function pointer
  // (captureless lambdas convert). No handler keeps the controller alive, and a press after it is
  // gone does nothing.
  auto on = [weak](ui::Control& control, void (*action)(NavigationViewController&)) {
    control.addTarget(ui::ControlEvent::touchUpInside, [weak, action](ui::Control&) {
      if (auto self = weak.lock()) action(*self);
    });
  };
  // Cancel and the pull handle exist only on the kit's own bottom banner; a custom banner wires
  // its own controls.
  if (bottomBanner_) {
    on(*bottomBanner_->cancelButton(), [](NavigationViewController& c) { c.reportDismissal(true); });
    on(*bottomBanner_->pullHandle(),
       [](NavigationViewController& c) { c.setStepListShown(!c.isStepListShown()); });
  }
  // Closing the arrival panel reports the dismissal as not cancelled.
  on(*endOfRoute_->doneButton(), [](NavigationViewController& c) { c.reportDismissal(false); });
  on(*overviewButton_, [](NavigationViewController& c) { c.showOverview(); });
  on(*resumeButton_, [](NavigationViewController& c) { c.resumeFollowing(); });
  // Without a voice controller the button does nothing. Otherwise the title names the next press's
  // action: "Unmute" while muted.
  on(*muteButton_, [](NavigationViewController& c) {
    if (!c.options_.voiceController) return;
    c.options_.voiceController->setMuted(!c.options_.voiceController->isMuted());
    c.muteButton_->setTitle(c.options_.voiceController->isMuted()
                                ? localizedText("nav_button_unmute", "Unmute")
                                : localizedText("nav_button_mute", "Mute"));
  });
  // The report button and the sheet's dismiss button only toggle the sheet's visibility.
  on(*reportButton_, [](NavigationViewController& c) { c.feedback_->setHidden(false); });
  on(*feedback_->dismissButton(), [](NavigationViewController& c) { c.feedback_->setHidden(true); });
  setView(root);
}

// Outside a window the change waits for the next activation, in viewDidAppear or on the next
// progress update.
void NavigationViewController::setUsesNightStyleInDarkMode(bool uses) {
  usesNightStyleInDarkMode_ = uses;
  if (window()) activateStyleForInterface();
}

// The interface counts as dark unless a window forces light, and with no window it counts as dark.
// Night is chosen only when dark and the flag is set, so the default (false) always yields day.
// The first style of the wanted type wins, else the list's front.
void NavigationViewController::activateStyleForInterface() {
  // Without a window override the interface follows the system, which is dark here.
  const ui::Window* shownIn = isViewLoaded() ? window() : nullptr;
  const bool dark = !shownIn || shownIn->overrideUserInterfaceStyle() != ui::UserInterfaceStyle::light;
  const StyleType wanted = dark && usesNightStyleInDarkMode_ ? StyleType::night : StyleType::day;
  auto match = std::find_if(options_.styles.begin(), options_.styles.end(),
                            [&](const auto& style) { return style && style->styleType() == wanted; });
  const auto& style = match != options_.styles.end() ? *match : options_.styles.front();
  // Returning on an unchanged style makes the call cheap enough to repeat on every progress
  // update, and runs apply once per actual change.
  if (!style || style == activeStyle_) return;
  activeStyle_ = style;
  style->apply();
  // The map rereads its appearance at once and again one main-queue turn later. The weak capture
  // lets a map destroyed in between go.
  if (const auto& mapView = options_.navigationMapView) {
    mapView->reloadAppearance();
    // A style may finish its settings on a later turn of the main queue than its apply.
    std::weak_ptr<NavigationMapView> weakMapView = mapView;
    foundation::MainQueue::main().async([weakMapView] {
      if (auto shown = weakMapView.lock()) shown->reloadAppearance();
    });
  }
  // Before guidance, the design waits: startGuidance loads the active style's URL itself.
  if (guidanceStarted_) reloadMapStyle(style->mapStyleURL());
}

// Skips when there is no map, the URL is empty, or that URL is already requested, so a repeat call
// causes no reload that would drop the drawn routes.
void NavigationViewController::reloadMapStyle(const std::string& url) {
  const auto& mapView = options_.navigationMapView;
  if (!mapView || url.empty() || mapView->mapView()->map().requestedStyleURI() == url) return;
  std::weak_ptr<NavigationViewController> weak =
      std::static_pointer_cast<NavigationViewController>(shared_from_this());
  mapView->mapView()->map().loadStyle(url, [weak](std::optional<std::string> error) {
    auto self = weak.lock();
    // A new design drops the drawn routes: draw them again.
    if (self && !error && self->guidanceStarted_ && self->options_.navigationMapView) {
      self->options_.navigationMapView->show(self->routes_);
    }
  });
}

// The window exists now, so the style is chosen afresh; the constructor saw no window and treated
// the interface as dark. Guidance starts again after a disappearance has reset the flag.
void NavigationViewController::viewDidAppear(bool /*animated*/) {
  activateStyleForInterface();
  if (!guidanceStarted_) startGuidance();
}

// While this controller is presenting another, it only counts as covered. Otherwise it drops the
// subscriptions, stops the map guiding, and resets the flag so the next appearance starts guidance
// again.
void NavigationViewController::viewDidDisappear(bool /*animated*/) {
  if (presentingViewController()) return;  // covered, not gone
  subscriptions_.clear();
  if (options_.navigationMapView) options_.navigationMapView->setGuiding(false);
  guidanceStarted_ = false;
}

// The flag is set first so the style load's callback redraws the routes. Without a provider, only
// the map shows the routes.
void NavigationViewController::startGuidance() {
  guidanceStarted_ = true;
  if (activeStyle_) reloadMapStyle(activeStyle_->mapStyleURL());
  if (options_.navigationMapView) {
    options_.navigationMapView->setGuiding(true);
    options_.navigationMapView->show(routes_);
  }
  if (!options_.navigationCore) return;
  std::weak_ptr<NavigationViewController> weak =
      std::static_pointer_cast<NavigationViewController>(shared_from_this());
  auto& core = *options_.navigationCore;
  // The subscriptions live in subscriptions_ until viewDidDisappear clears them; each handler
  // reaches the controller through a weak pointer.
  subscriptions_.insert(core.navigation().routeProgress().sink([weak](const RouteProgressState& state) {
    if (auto self = weak.lock()) self->handleProgress(state.routeProgress);
  }));
  // An empty road name hides the badge; layout reruns because the badge width follows the text.
  subscriptions_.insert(core.navigation().locationMatching().sink([weak](const MapMatchingState& state) {
    auto self = weak.lock();
    if (!self) return;
    self->wayNameLabel_->setText(state.roadName);
    self->wayName_->setHidden(state.roadName.empty());
    self->view()->setNeedsLayout();
    self->handleLocation(state.location);
  }));
  // Route changes replace routes_, so later redraws and the overview use the new set.
  subscriptions_.insert(core.tripSession().routesChanged().sink([weak](const RouteSet& routes) {
    auto self = weak.lock();
    if (!self) return;
    self->routes_ = routes;
    if (self->options_.navigationMapView) self->options_.navigationMapView->show(routes);
  }));
  core.tripSession().startActiveGuidance(routes_);
  // The current progress is pulled once, so the banners fill without waiting for the stream's next
  // value.
  if (const auto& progress = core.tripSession().routeProgress()) handleProgress(*progress);
}

// Stores the progress and pushes it to the kit's banners (when they are used) and to the step
// list. The speed limit is rounded to the nearest whole km/h (49.6 → 50), and no limit clears the
// sign.
void NavigationViewController::handleProgress(const RouteProgress& progress) {
  progress_ = progress;
  if (topBanner_) topBanner_->update(progress);
  if (bottomBanner_) bottomBanner_->update(progress);
  stepList_->update(progress);
  const auto& limit = progress.currentStep().speedLimitKmh;
  speedLimit_->setSpeedLimit(limit ? std::optional<int>(static_cast<int>(std::lround(*limit)))
                                   : std::nullopt);
  // Only the kit's top banner shows the rerouting status; nullopt clears it.
  if (options_.navigationCore && topBanner_) {
    topBanner_->setStatus(
        options_.navigationCore->tripSession().isRerouting()
            ? std::optional<std::string>(localizedText("nav_status_rerouting", "Rerouting…"))
            : std::nullopt);
  }
  // Final arrival means arrived on the last leg: with 2 legs, legIndex 1 gives 2 ≥ 2. The panel is
  // filled and shown only while hidden, so later updates do not refill it.
  const bool finalArrival = progress.arrived && progress.legIndex + 1 >= progress.route->legs.size();
  if (finalArrival && endOfRoute_->isHidden()) {
    endOfRoute_->setDestination(progress.currentLeg().destinationName.value_or(
        localizedText("nav_end_of_route_destination", "Your destination")));
    endOfRoute_->setHidden(false);
  }
  // This re-checks the interface style on each update; it returns early unless the wanted style
  // changed.
  activateStyleForInterface();
  if (isViewLoaded()) view()->setNeedsLayout();
}

// Acts only while following. It eases the camera to the fix at the follow zoom and pitch, and sets
// the bearing only when the fix has a course.
void NavigationViewController::handleLocation(const location::Location& fix) {
  if (!following_ || !options_.navigationMapView) return;
  mapkit::CameraOptions camera;
  camera.center = fix.coordinate;
  camera.zoom = kFollowZoom;
  camera.pitch = kFollowPitch;
  if (fix.hasCourse()) camera.bearing = fix.course;
  options_.navigationMapView->mapView()->map().easeCamera(camera, kFollowEase, ui::AnimationCurve::linear);
}

// Following stops until the resume button is pressed; location fixes then leave the camera alone.
void NavigationViewController::showOverview() {
  following_ = false;
  resumeButton_->setHidden(false);
  if (options_.navigationMapView) options_.navigationMapView->showcase(routes_, {}, {}, true, 1.0);
}

// Moves the camera to the map view's latest location at once instead of waiting for the next fix.
void NavigationViewController::resumeFollowing() {
  following_ = true;
  resumeButton_->setHidden(true);
  if (options_.navigationMapView) {
    if (const auto& latest = options_.navigationMapView->latestLocation()) handleLocation(*latest);
  }
}

// Layout is requested only once the view exists.
void NavigationViewController::setStepListShown(bool shown) {
  stepList_->setHidden(!shown);
  if (isViewLoaded()) view()->setNeedsLayout();
}

// With no live delegate, the controller dismisses itself animated, as the default delegate does.
void NavigationViewController::reportDismissal(bool byCanceling) {
  if (auto delegate = delegate_.lock()) {
    delegate->navigationViewControllerDidDismiss(*this, byCanceling);
  } else {
    dismiss(true);
  }
}

}  // namespace nav
