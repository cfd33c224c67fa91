/*
 * Drives the car screen's templates for browsing, previewing and guidance on top of one
 * NavigationProvider. connect() builds the map screen and map template for a car and disconnect()
 * drops them, while activity_, the previewed routes and the navigation screen survive so the next
 * connect restores them. Previews keep the full route set in choices_ and the driver's row in
 * chosen_, and routesForChoice() maps a row back to routes. startNavigation() creates the
 * navigation screen and presentNavigationScreen() shows it over the map once a window exists;
 * closeNavigationScreen() takes it down. updateButtons() reruns after each activity change so the
 * template's buttons follow it.
 */
#include "kits/navigation/ui/carplay_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kits/navigation/localization.h"
#include "kits/navigation/ui/carplay_search_controller.h"
#include "kits/navigation/ui/formatting.h"
#include "platform/foundation/main_queue.h"

namespace nav {

namespace {

// Delay handed to asyncAfter before an alert shown as a trip preview is taken down.
constexpr double kAlertDuration = 4;

// Runs a non-empty completion on a later turn of the main queue, so callers receive it after their
// own call has returned.
void completeLater(std::function<void()> completion) {
  if (completion) foundation::MainQueue::main().async(std::move(completion));
}

carplay::Trip makeTrip(const RouteSet& routes) {
  carplay::Trip trip;
  const auto& main = routes.mainRoute();
  // The last leg's destination names the trip; a missing or empty name falls back to the localized
  // default.
  if (main && !main->legs.empty()) trip.destinationName = main->legs.back().destinationName.value_or("");
  if (trip.destinationName.empty())
    trip.destinationName = localizedText("nav_end_of_route_destination", "Your destination");
  const auto describe = [](const Route& route) {
    return formatDuration(route.expectedTravelTime) + "  ·  " + formatDistance(route.distance);
  };
  // The main route is the one chosen, which need not be the fastest: it is not called so when an
  // alternative reads "faster".
  const bool fasterAlternative = std::any_of(
      routes.alternatives().begin(), routes.alternatives().end(), [](const AlternativeRoute& alternative) {
        // The delta is divided by 60 and rounded half away from zero: -45 gives -1 and counts as
        // faster, -30 gives -1 too, and -20 gives 0 and does not.
        return std::lround(alternative.expectedTravelTimeDelta / 60) < 0;
      });
  // Row 0 is the main route and row k is alternative k-1, the order routesForChoice() reads back.
  if (main) {
    trip.routeChoices.push_back({fasterAlternative ? localizedText("car_route_chosen", "Chosen route")
                                                   : localizedText("car_route_fastest", "Fastest"),
                                 describe(*main)});
  }
  for (const auto& alternative : routes.alternatives()) {
    // The caption is appended with a space only when it is not empty.
    const std::string caption = formatDurationDeltaCaption(alternative.expectedTravelTimeDelta);
    trip.routeChoices.push_back(
        {formatDurationDelta(alternative.expectedTravelTimeDelta) + (caption.empty() ? "" : " " + caption),
         describe(*alternative.route)});
  }
  return trip;
}

}  // namespace

CarPlayManager::CarPlayManager(std::shared_ptr<NavigationProvider> provider, Styles styles)
    : provider_(std::move(provider)), styles_(std::move(styles)) {}

std::shared_ptr<CarPlayMapViewController> CarPlayManager::carPlayMapViewController() const {
  auto window = window_.lock();
  // The map screen is handed out only while it is still the window's root, not after another
  // controller replaced it or the window went away.
  if (!window || !mapScreen_ || window->rootViewController() != mapScreen_) return nullptr;
  return mapScreen_;
}

void CarPlayManager::connect(carplay::TemplateApplicationScene& /*scene*/,
                             const std::shared_ptr<carplay::InterfaceController>& interfaceController,
                             const std::shared_ptr<carplay::CarWindow>& window) {
  interfaceController_ = interfaceController;
  window_ = window;
  // Without a window there is nothing to draw the map on, and no template to put over it.
  if (!window || !interfaceController) return;
  // Each connect builds a fresh map screen and template; nothing of the previous car's is reused.
  mapScreen_ = std::make_shared<CarPlayMapViewController>(provider_, styles_);
  window->setRootViewController(mapScreen_);
  mapTemplate_ = std::make_shared<carplay::MapTemplate>();
  // shared_from_this requires the manager to be owned by a shared_ptr before connect() is called.
  mapTemplate_->setDelegate(std::static_pointer_cast<carplay::MapTemplateDelegate>(shared_from_this()));
  // Only the first connect sets browsing; later ones keep the activity left from before.
  if (!activity_) activity_ = CarPlayActivity::browsing;
  updateButtons();
  interfaceController->setRootTemplate(mapTemplate_, false);
  // The delegate dresses the new map view before any preview or navigation screen is put over it.
  if (auto answering = delegate(); answering && mapScreen_->navigationMapView())
    answering->didSetUpMapView(*this, *mapScreen_->navigationMapView());
  // What the car showed before it left, or what the phone asked for while it was away.
  if (activity_ == CarPlayActivity::previewing && previewed_) showPreviewOnCar();
  // A navigation screen that outlived the last car is presented on this one.
  if (navigationScreen_) presentNavigationScreen();
}

void CarPlayManager::disconnect(carplay::TemplateApplicationScene& /*scene*/,
                                const std::shared_ptr<carplay::InterfaceController>& /*interfaceController*/,
                                const std::shared_ptr<carplay::CarWindow>& window) {
  // The window's root is cleared only if it is still this manager's map screen.
  if (window && window->rootViewController() == mapScreen_) window->setRootViewController(nullptr);
  interfaceController_.reset();
  window_.reset();
  mapScreen_.reset();
  mapTemplate_.reset();
  // The navigation screen leaves with the car's window; guidance goes on, and a screen of the
  // same trip waits for the next car.
  if (navigationScreen_) navigationScreen_ = makeNavigationScreen(navigationScreen_->routes());
}

void CarPlayManager::setStyles(Styles styles) {
  styles_ = std::move(styles);
  // Observers learn of the new styles before the screens are restyled.
  observers_.notify([this](Observer& observer) { observer.stylesChanged(styles_); });
  if (mapScreen_) mapScreen_->setStyles(styles_);
  if (navigationScreen_) navigationScreen_->setStyles(styles_);
}

// --- previews ---

void CarPlayManager::previewRoutes(const RouteSet& routes, std::function<void()> completion) {
  // Observers hear of every request, including one that the checks below then ignore.
  observers_.notify([&routes](Observer& observer) { observer.previewRoutesRequested(routes); });
  // Guidance that was ended elsewhere (the trip session left it) leaves nothing to show on the
  // navigation screen.
  if (activity_ == CarPlayActivity::navigating && provider_ && !guidanceRuns()) closeNavigationScreen();
  // A preview never interrupts guidance on the car screen.
  if (activity_ != CarPlayActivity::navigating) {
    // previewed_ follows the row the driver selects, while choices_ keeps the whole set, so row
    // numbers stay stable when another route is picked.
    activity_ = CarPlayActivity::previewing;
    previewed_ = routes;
    choices_ = routes;
    chosen_ = 0;
    showPreviewOnCar();
  }
  // The completion runs later whether or not the preview was shown.
  completeLater(std::move(completion));
}

void CarPlayManager::showPreviewOnCar() {
  if (!mapTemplate_ || !previewed_) return;
  // Returns to the root template so the trip previews appear on the map template.
  if (interfaceController_) interfaceController_->popToRootTemplate(false);
  if (mapScreen_) mapScreen_->showPreview(*previewed_);
  mapTemplate_->showTripPreviews({makeTrip(*choices_)});
  // The row the driver chose before the car left stays chosen.
  if (chosen_ != 0) mapTemplate_->selectRouteChoice(chosen_);
  updateButtons();
}

void CarPlayManager::cancelRoutesPreview(std::function<void()> completion) {
  observers_.notify([](Observer& observer) { observer.cancelRoutesPreviewRequested(); });
  // Only an actual preview is cancelled; otherwise just the observers and the completion run.
  if (activity_ == CarPlayActivity::previewing) {
    auto answering = delegate();
    if (answering) answering->willCancelTripPreview(*this);
    activity_ = CarPlayActivity::browsing;
    previewed_.reset();
    choices_.reset();
    chosen_ = 0;
    if (mapTemplate_) mapTemplate_->hideTripPreviews();
    if (mapScreen_) mapScreen_->removePreview();
    updateButtons();
    if (answering) answering->didCancelTripPreview(*this);
  }
  completeLater(std::move(completion));
}

void CarPlayManager::previewRoutes(const Waypoint& destination, std::function<void()> completion) {
  // Without a known location no route is fetched; an alert is shown and the completion still runs
  // later.
  const auto latest = provider_ ? provider_->latestLocation() : std::nullopt;
  if (!latest) {
    showAlert("no location");
    return completeLater(std::move(completion));
  }
  RouteOptions options({Waypoint(*latest, std::nullopt, "user"), destination});
  fetch_ = provider_->routingProvider().calculateRoutes(options);
  std::weak_ptr<CarPlayManager> weak = weak_from_this();
  // The callback holds the manager weakly: once the manager is gone, the result is dropped and
  // completion is not called. On success the completion passes on to previewRoutes, which runs it
  // later; on failure it runs here, right after the alert.
  fetch_->onResult([weak, completion = std::move(completion)](const RoutingResult& result) mutable {
    auto self = weak.lock();
    if (!self) return;
    if (const auto* routes = std::get_if<RouteSet>(&result))
      return self->previewRoutes(*routes, std::move(completion));
    self->showAlert(std::get<RoutingError>(result).localizedDescription());
    if (completion) completion();
  });
}

void CarPlayManager::showAlert(const std::string& reason) {
  auto answering = delegate();
  // A delegate may return no alert so that nothing is shown; with no delegate, a default title is
  // used.
  const auto alert =
      answering ? answering->alertForFailedRouteFetch(*this, reason) : CarPlayAlert{"No route found"};
  if (!alert || !mapTemplate_) return;
  // The alert is shown as a trip with no route choices.
  mapTemplate_->showTripPreviews({carplay::Trip{alert->title, {}}});
  std::weak_ptr<carplay::MapTemplate> weakMap = mapTemplate_;
  foundation::MainQueue::main().asyncAfter(kAlertDuration, [weakMap] {
    auto map = weakMap.lock();
    // Only a trip without route choices is hidden, so a real preview shown meanwhile stays.
    if (map && map->previewedTrip() && map->previewedTrip()->routeChoices.empty()) map->hideTripPreviews();
  });
}

std::optional<RouteSet> CarPlayManager::routesForChoice(std::size_t choice) const {
  if (!choices_) return std::nullopt;
  // Example with two alternatives: choice 0 gives the main set, 2 gives the set with
  // alternatives[1] selected, and 3 gives nothing.
  if (choice == 0) return choices_;
  if (choice > choices_->alternatives().size()) return std::nullopt;
  return choices_->selectingAlternativeRoute(choices_->alternatives()[choice - 1]);
}

void CarPlayManager::selectedPreview(carplay::MapTemplate& /*map*/, const carplay::Trip& /*trip*/,
                                     std::size_t routeChoice) {
  auto routes = routesForChoice(routeChoice);
  if (!routes) return;
  // choices_ and the trip rows stay as they were; only the previewed routes and the chosen row
  // change.
  previewed_ = routes;
  chosen_ = routeChoice;
  if (mapScreen_ && mapScreen_->navigationMapView()) mapScreen_->navigationMapView()->show(*routes);
  if (auto answering = delegate()) answering->selectedTripPreview(*this, *routes);
}

void CarPlayManager::startedTrip(carplay::MapTemplate& /*map*/, const carplay::Trip& /*trip*/,
                                 std::size_t routeChoice) {
  auto routes = routesForChoice(routeChoice);
  if (!routes) return;
  if (auto answering = delegate()) answering->didBeginNavigation(*this, *routes);
  startNavigation(*routes);
}

// --- guidance ---

void CarPlayManager::beginNavigationWithCarPlay(location::Coordinate coordinate) {
  observers_.notify([coordinate](Observer& observer) { observer.beginNavigationRequested(coordinate); });
  // The coordinate reaches only the observers. Navigation starts from the previewed routes, and
  // not at all while already navigating or with nothing previewed.
  if (activity_ == CarPlayActivity::navigating || !previewed_) return;
  startNavigation(*previewed_);
}

void CarPlayManager::startNavigation(const RouteSet& routes) {
  activity_ = CarPlayActivity::navigating;
  auto answering = delegate();
  // The delegate's background colour is read once per navigation start and handed to each
  // navigation screen made afterwards, including one rebuilt on disconnect.
  guidanceBackground_ = answering ? answering->guidanceBackgroundColor(*this) : std::nullopt;
  navigationScreen_ = makeNavigationScreen(routes);
  // Cleared so the first presentation of the new screen calls didPresentNavigation and later ones
  // only didSetUpMapView.
  navigationAnnounced_ = false;
  if (mapTemplate_) mapTemplate_->hideTripPreviews();
  updateButtons();
  presentNavigationScreen();
}

std::shared_ptr<CarPlayNavigationViewController> CarPlayManager::makeNavigationScreen(RouteSet routes) {
  return std::make_shared<CarPlayNavigationViewController>(weak_from_this(), provider_, std::move(routes),
                                                           styles_, guidanceBackground_);
}

bool CarPlayManager::guidanceRuns() const {
  return provider_ && provider_->tripSession().state() == SessionState::activeGuidance;
}

void CarPlayManager::presentNavigationScreen() {
  // Without a map screen or a live window nothing is presented; connect() presents the waiting
  // screen later.
  if (!mapScreen_ || !navigationScreen_ || !window_.lock()) return;
  navigationScreen_->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  std::weak_ptr<CarPlayManager> weak = weak_from_this();
  std::weak_ptr<CarPlayNavigationViewController> weakScreen = navigationScreen_;
  mapScreen_->present(navigationScreen_, false, [weak, weakScreen] {
    auto self = weak.lock();
    auto screen = weakScreen.lock();
    // A completion for a screen that has since been replaced or dropped does nothing.
    if (!self || !screen || screen != self->navigationScreen_) return;
    // Covered by the navigation screen: the map below is not drawn in vain.
    if (self->mapScreen_) self->mapScreen_->view()->setHidden(true);
    auto answering = self->delegate();
    if (!answering) return;
    // Guidance is announced once; a screen shown again on a new car only has a new map to dress.
    if (std::exchange(self->navigationAnnounced_, true)) {
      if (const auto& mapView = screen->navigationMapView()) answering->didSetUpMapView(*self, *mapView);
    } else {
      answering->didPresentNavigation(*self, *screen);
    }
  });
}

void CarPlayManager::closeNavigationScreen() {
  // Taken out first so navigationScreen_ is already null while the screen is dismissed and the
  // buttons are rebuilt.
  auto screen = std::move(navigationScreen_);
  activity_ = CarPlayActivity::browsing;
  previewed_.reset();
  choices_.reset();
  chosen_ = 0;
  if (screen && screen->presentingViewController()) screen->dismiss(false);
  // The map was hidden while the navigation screen covered it; it is unhidden here only if its
  // view is loaded.
  if (mapScreen_ && mapScreen_->isViewLoaded()) mapScreen_->view()->setHidden(false);
  if (mapTemplate_) mapTemplate_->hideTripPreviews();
  if (mapScreen_) mapScreen_->removePreview();
  updateButtons();
}

void CarPlayManager::endNavigation(bool byCanceling) {
  observers_.notify([byCanceling](Observer& observer) { observer.exitNavigationRequested(byCanceling); });
  const bool wasShown = navigationScreen_ != nullptr;
  closeNavigationScreen();
  // Only a trip that had a navigation screen and whose session is still guiding drops back to free
  // drive; didEndNavigation likewise goes out only when a screen existed.
  if (wasShown && guidanceRuns()) provider_->tripSession().startFreeDrive();
  if (auto answering = delegate(); answering && wasShown) answering->didEndNavigation(*this, byCanceling);
}

// --- buttons ---

void CarPlayManager::resetPanButtons(carplay::MapTemplate& /*map*/) {
  // Leaving pan mode returns to the activity it was entered from.
  if (activity_ == CarPlayActivity::panningInBrowsingMode) activity_ = CarPlayActivity::browsing;
  if (activity_ == CarPlayActivity::panningInNavigationMode) activity_ = CarPlayActivity::navigating;
  updateButtons();
}

std::vector<carplay::BarButton> CarPlayManager::defaultLeadingButtons(CarPlayActivity activity) {
  std::weak_ptr<CarPlayManager> weak = weak_from_this();
  switch (activity) {
    case CarPlayActivity::previewing:
      return {{localizedText("car_button_cancel", "Cancel"), "cancelButton", [weak] {
                 if (auto self = weak.lock()) self->cancelRoutesPreview();
               }}};
    case CarPlayActivity::navigating:
    case CarPlayActivity::panningInNavigationMode:
      return {{localizedText("car_button_end", "End"), "endButton", [weak] {
                 // End goes through the navigation screen's exitNavigation(true) and does nothing
                 // when there is no screen.
                 if (auto self = weak.lock(); self && self->navigationScreen_)
                   self->navigationScreen_->exitNavigation(true);
               }}};
    case CarPlayActivity::browsing:
    case CarPlayActivity::panningInBrowsingMode:
      // This button captures nothing, since it only reaches the active search controller, if there
      // is one.
      return {{localizedText("car_button_search", "Search"), "searchButton", [] {
                 if (auto* search = CarPlaySearchController::active()) search->showSearch();
               }}};
  }
  return {};
}

std::vector<carplay::MapButton> CarPlayManager::defaultMapButtons(CarPlayActivity activity) {
  // No zoom buttons are offered while navigating or while panning in navigation.
  if (activity == CarPlayActivity::navigating || activity == CarPlayActivity::panningInNavigationMode)
    return {};
  std::weak_ptr<CarPlayManager> weak = weak_from_this();
  return {{"+", "zoomInButton",
           [weak] {
             if (auto self = weak.lock(); self && self->mapScreen_) self->mapScreen_->zoomIn();
           }},
          {"−", "zoomOutButton", [weak] {
             if (auto self = weak.lock(); self && self->mapScreen_) self->mapScreen_->zoomOut();
           }}};
}

void CarPlayManager::updateButtons() {
  if (!mapTemplate_) return;
  // An unset activity is treated as browsing.
  const CarPlayActivity activity = activity_.value_or(CarPlayActivity::browsing);
  auto& map = *mapTemplate_;
  auto answering = delegate();
  auto leading =
      answering ? answering->leadingNavigationBarButtons(*this, map, activity, CarPlayCameraState::following)
                : std::nullopt;
  auto trailing = answering ? answering->trailingNavigationBarButtons(*this, map, activity) : std::nullopt;
  auto mapButtons = answering ? answering->mapButtons(*this, map, activity) : std::nullopt;
  map.setLeadingNavigationBarButtons(leading ? std::move(*leading) : defaultLeadingButtons(activity));
  map.setTrailingNavigationBarButtons(trailing ? std::move(*trailing) : std::vector<carplay::BarButton>{});
  map.setMapButtons(mapButtons ? std::move(*mapButtons) : defaultMapButtons(activity));
}

}  // namespace nav
