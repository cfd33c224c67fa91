/*
 * Builds the car's turn-by-turn screen: a manoeuvre panel and an estimates panel laid over the car
 * map view, plus a compass. The constructor fills the panels from the main route's first step.
 * viewDidAppear starts or joins the trip session's guidance and subscribes to route progress,
 * matched locations and route changes; these refresh the panels, the camera and the drawn routes.
 * A new style rebuilds the panels and swaps them into the view, carrying over what they showed.
 * Exiting hands the ending to the manager's endNavigation.
 */
#include "kits/navigation/ui/carplay_navigation_view_controller.h"

#include "kits/navigation/localization.h"
#include "kits/navigation/ui/appearance_roles.h"
#include "kits/navigation/ui/car_map.h"
#include "kits/navigation/ui/carplay_manager.h"
#include "kits/navigation/ui/formatting.h"
#include "kits/navigation/ui/navigation_banners.h"

namespace nav {

namespace {

namespace role = appearance_role;
constexpr auto kCar = ui::UserInterfaceIdiom::carPlay;
constexpr double kPanelTop = 64;  // below the map template's buttons
constexpr double kPanelWidth = 330;
constexpr double kFollowEase = 0.9;

// The screen's root: a plain view that places the panels over the map on every pass.
class RootView : public ui::View {
 public:
  std::function<void()> onLayout;
  void layoutSubviews() override {
    // Frames are set before the base pass, so the subviews lay out within their new frames.
    if (onLayout) onLayout();
    ui::View::layoutSubviews();
  }
};

}  // namespace

CarPlayNavigationViewController::CarPlayNavigationViewController(
    std::weak_ptr<CarPlayManager> manager, std::shared_ptr<NavigationProvider> provider, RouteSet routes,
    std::vector<std::shared_ptr<NavigationStyle>> styles, std::optional<ui::Color> guidanceBackground)
    : manager_(std::move(manager)),
      provider_(std::move(provider)),
      routes_(std::move(routes)),
      styles_(std::move(styles)),
      guidanceBackground_(guidanceBackground),
      mapView_(makeCarMapView(provider_)) {
  // The app restyles this map too; its routes must survive every new design.
  if (mapView_) mapView_->keepRoutesAcrossStyleLoads();
  applyStyle();
  buildPanels();
  // Before guidance starts, the panels show the first step of the first leg and the whole route's
  // time and distance; a route without legs or steps leaves the instruction blank.
  if (const auto& main = routes_.mainRoute()) {
    estimates_->setText(formatDuration(main->expectedTravelTime) + "  ·  " + formatDistance(main->distance));
    if (!main->legs.empty() && !main->legs.front().steps.empty()) {
      const RouteStep& first = main->legs.front().steps.front();
      instruction_->setText(first.instruction);
      arrow_->setManeuver(first.maneuverType, first.maneuverDirection);
      showDistance(first.distance);
    }
  }
}

void CarPlayNavigationViewController::buildPanels() {
  maneuverPanel_ = std::make_shared<KitPanel>(KitAppearance(role::kTopInstructionBanner, kCar));
  maneuverPanel_->setDebugName("maneuverPanel");
  if (guidanceBackground_) maneuverPanel_->setBackgroundColor(*guidanceBackground_);
  maneuverPanel_->layer().setCornerRadius(14);
  arrow_ = std::make_shared<ManeuverView>(maneuverPanel_->kitAppearance().child(role::kManeuverArrow));
  instruction_ =
      std::make_shared<KitLabel>(maneuverPanel_->kitAppearance().child(role::kPrimaryInstructionText));
  instruction_->setFont(instruction_->font().withSize(22));
  // As on the phone's banner: a long street name wraps, then shrinks, before it is cut short.
  instruction_->setNumberOfLines(2);
  instruction_->setAdjustsFontSizeToFitWidth(true);
  instruction_->setMinimumScaleFactor(kMinimumTextScale);
  distance_ =
      std::make_shared<DistanceLabel>(maneuverPanel_->kitAppearance().child(role::kDistanceToManeuverLabel));
  for (const std::shared_ptr<ui::View>& part :
       std::initializer_list<std::shared_ptr<ui::View>>{arrow_, instruction_, distance_})
    maneuverPanel_->addSubview(part);

  estimatesPanel_ = std::make_shared<KitPanel>(KitAppearance(role::kBottomTripProgressBanner, kCar));
  estimatesPanel_->setDebugName("estimatesPanel");
  estimatesPanel_->layer().setCornerRadius(14);
  estimates_ = std::make_shared<KitLabel>(estimatesPanel_->kitAppearance().child(role::kRemainingTimeLabel));
  estimates_->setFont(ui::Font::system(20, ui::FontWeight::bold));
  estimatesPanel_->addSubview(estimates_);
  // The compass is made anew on every build, so rebuildPanels must carry its bearing over.
  compass_ = std::make_shared<CarPlayCompassView>(kCar);
}

// The panels are dressed when they are made: a new style makes them again, showing what the old
// ones showed.
void CarPlayNavigationViewController::rebuildPanels() {
  // The old views are held so their contents can be read and they can be taken out of the view
  // after buildPanels replaces the members.
  const auto oldManeuver = maneuverPanel_, oldEstimates = estimatesPanel_;
  const auto oldArrow = arrow_;
  const auto oldCompass = compass_;
  const std::string instruction = instruction_->text(), estimates = estimates_->text();
  buildPanels();
  instruction_->setText(instruction);
  // The distance comes from shownDistance_, which showDistance keeps for this.
  arrow_->setManeuver(oldArrow->maneuverType(), oldArrow->maneuverDirection());
  distance_->setDistance(shownDistance_);
  estimates_->setText(estimates);
  if (bearing_) compass_->setBearing(*bearing_);
  // Before the view loads, loadView adds the new panels itself.
  if (!isViewLoaded()) return;
  const auto replace = [this](const std::shared_ptr<ui::View>& old, const std::shared_ptr<ui::View>& fresh) {
    view()->addSubview(fresh);
    old->removeFromSuperview();
  };
  replace(oldManeuver, maneuverPanel_);
  replace(oldEstimates, estimatesPanel_);
  replace(oldCompass, compass_);
  // The new views have no frames yet; the next layout pass gives them.
  view()->setNeedsLayout();
}

void CarPlayNavigationViewController::loadView() {
  auto root = std::make_shared<RootView>();
  root->setFrame(displayEnvironment().bounds());
  root->setBackgroundColor(ui::Color::black());
  if (mapView_) root->addSubview(mapView_);
  root->addSubview(maneuverPanel_);
  root->addSubview(estimatesPanel_);
  root->addSubview(compass_);
  std::weak_ptr<CarPlayNavigationViewController> weak =
      std::static_pointer_cast<CarPlayNavigationViewController>(shared_from_this());
  // Captured weakly: the controller holds the root through setView and the root holds this
  // closure, so a strong capture would form a cycle.
  root->onLayout = [weak] {
    if (auto self = weak.lock()) self->layout();
  };
  setView(root);
}

void CarPlayNavigationViewController::layout() {
  const ui::Rect bounds = view()->bounds();
  if (mapView_) mapView_->setFrame(bounds);
  // Fixed frames in points: with a panel width of 330, the instruction is 234 wide, starting at 84
  // beside the 56-point arrow.
  maneuverPanel_->setFrame({{10, kPanelTop}, {kPanelWidth, 112}});
  arrow_->setFrame({{12, 14}, {56, 56}});
  distance_->setFrame({{12, 74}, {70, 30}});
  instruction_->setFrame({{84, 10}, {kPanelWidth - 96, 92}});
  // Anchored 64 above the bottom edge: on a 480-high screen, the panel starts at y 416.
  estimatesPanel_->setFrame({{10, bounds.size.height - 64}, {kPanelWidth, 54}});
  estimates_->setFrame({{16, 8}, {kPanelWidth - 32, 38}});
  // The 56 by 34 compass sits 10 points in from the right and bottom edges.
  compass_->setFrame({{bounds.size.width - 66, bounds.size.height - 44}, {56, 34}});
}

void CarPlayNavigationViewController::setStyles(std::vector<std::shared_ptr<NavigationStyle>> styles) {
  styles_ = std::move(styles);
  applyStyle();
  // The panels are dressed when made, so a new style needs new panels, not only a restyled map.
  rebuildPanels();
}

void CarPlayNavigationViewController::applyStyle() {
  applyCarStyle(styles_, mapView_.get());
}

void CarPlayNavigationViewController::viewDidAppear(bool /*animated*/) {
  // Runs once: started_ keeps later appearances from subscribing again or restarting guidance.
  if (started_ || !provider_) return;
  started_ = true;
  if (mapView_) {
    mapView_->setGuiding(true);
    mapView_->show(routes_);
    mapView_->mapView()->map().setCamera(mapkit::CameraOptions{.zoom = kFollowZoom, .pitch = kFollowPitch});
  }
  std::weak_ptr<CarPlayNavigationViewController> weak =
      std::static_pointer_cast<CarPlayNavigationViewController>(shared_from_this());
  auto& core = *provider_;
  subscriptions_.insert(core.navigation().routeProgress().sink([weak](const RouteProgressState& state) {
    if (auto self = weak.lock()) self->handleProgress(state.routeProgress);
  }));
  subscriptions_.insert(core.navigation().locationMatching().sink([weak](const MapMatchingState& state) {
    if (auto self = weak.lock()) self->handleLocation(state.location);
  }));
  // The trip is shared: a re-route, or a trip started on the phone, is drawn here too.
  subscriptions_.insert(core.tripSession().routesChanged().sink([weak](const RouteSet& routes) {
    auto self = weak.lock();
    if (!self) return;
    // routes_ follows the session, so this screen holds the re-routed set.
    self->routes_ = routes;
    if (self->mapView_) self->mapView_->show(routes);
  }));
  // The phone may already guide along these routes: the trip is shared, not restarted.
  auto& session = core.tripSession();
  // Any difference (another state, no routes or other routes) starts guidance along this screen's
  // routes.
  if (session.state() != SessionState::activeGuidance || !session.routes() || !(*session.routes() == routes_))
    session.startActiveGuidance(routes_);
  // Seeds the panels and camera from the session's current state rather than waiting for the next
  // report.
  if (const auto& progress = session.routeProgress()) handleProgress(*progress);
  if (const auto& latest = core.latestLocation()) handleLocation(*latest);
}

void CarPlayNavigationViewController::handleProgress(const RouteProgress& progress) {
  const RouteStep& step = progress.currentStep();
  const RouteStep* next = progress.upcomingStep();
  // Shows the manoeuvre ahead: the upcoming step when there is one, otherwise the current step.
  const RouteStep& shown = next ? *next : step;
  instruction_->setText(shown.instruction);
  arrow_->setManeuver(shown.maneuverType, shown.maneuverDirection);
  showDistance(progress.distanceToNextManeuver);
  estimates_->setText(formatDuration(progress.durationRemaining) + "  ·  " +
                      formatDistance(progress.distanceRemaining));
  // Only the last leg's arrival counts: with 2 legs, arriving at leg 0 gives 1 < 2, and at leg 1
  // gives 2 >= 2.
  const bool finalArrival = progress.arrived && progress.legIndex + 1 >= progress.route->legs.size();
  if (finalArrival && !arrived_) {
    auto manager = manager_.lock();
    auto delegate = manager ? manager->delegate() : nullptr;
    // With no manager or delegate, the arrival panel is shown; if the delegate declines, arrived_
    // stays false and it is asked again on each later report.
    if (!delegate || delegate->shouldPresentArrivalInterface(*manager)) {
      arrived_ = true;
      instruction_->setText(localizedText("nav_end_of_route_title", "You have arrived"));
      arrow_->setManeuver(ManeuverType::arrive, ManeuverDirection::straight);
      showDistance(0);
    }
  }
}

void CarPlayNavigationViewController::showDistance(double metres) {
  // Kept so rebuildPanels can restore the distance on a new label.
  shownDistance_ = metres;
  distance_->setDistance(metres);
}

void CarPlayNavigationViewController::handleLocation(const location::Location& fix) {
  if (!mapView_) return;
  mapkit::CameraOptions camera;
  camera.center = fix.coordinate;
  // Without a course, the camera keeps its bearing and the compass its last reading.
  if (fix.hasCourse()) {
    camera.bearing = fix.course;
    bearing_ = fix.course;
    compass_->setBearing(fix.course);
  }
  mapView_->mapView()->map().easeCamera(camera, kFollowEase, ui::AnimationCurve::linear);
}

void CarPlayNavigationViewController::exitNavigation(bool byCanceling) {
  // If the manager is gone, nothing happens and the screen stays up.
  if (auto manager = manager_.lock()) manager->endNavigation(byCanceling);
}

}  // namespace nav
