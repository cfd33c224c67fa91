// From a chosen destination to a previewed route set: the route request, the preview on the
// phone and its mirror on the car screen, alternatives, and the redraw after a style reload.
#include <set>

#include "app/App/app_delegate.h"
#include "app/MapScreen/advanced_view_controller.h"
#include "app/MapScreen/press_feedback.h"
#include "app/MapScreen/theme_font.h"
#include "kits/analytics/analytics.h"
#include "platform/foundation/localized_string.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/alert_controller.h"

namespace vendrosk {

namespace {

// The one callout kind every preview asks for: each alternative's time against the main route.
const std::set<nav::RouteAnnotationKind> kRouteAnnotations{
    nav::RouteAnnotationKind::relativeDurationsOnAlternative};

}  // namespace

// Every change to the route set passes through here, so the phone preview and the car screen are
// updated together; nullopt clears both.
void AdvancedViewController::setNavigationRoutes(std::optional<nav::RouteSet> routes) {
  navigationRoutes_ = std::move(routes);
  routesDidChange();
}

// A name left from a search or a quest is dropped, so saving this place names it by its
// coordinates.
void AdvancedViewController::didReceiveSingleTap(nav::NavigationMapView&, location::Coordinate coordinate) {
  pendingDestinationName.reset();
  requestRoute(coordinate.latitude, coordinate.longitude);
}

void AdvancedViewController::didReceiveLongPress(nav::NavigationMapView&, location::Coordinate coordinate) {
  pendingDestinationName.reset();
  requestRoute(coordinate.latitude, coordinate.longitude);
}

void AdvancedViewController::tappedWaypointButton() {
  dropWaypointAtCenter();
}

// Routes to the coordinate under the middle of the map's bounds, e.g. bounds of 390×844 give the
// point (195, 422).
void AdvancedViewController::dropWaypointAtCenter() {
  if (!navigationMapView_) return;
  const ui::Rect bounds = navigationMapView_->mapView()->bounds();
  const location::Coordinate center =
      navigationMapView_->mapView()->map().coordinate({bounds.midX(), bounds.midY()});
  analytics::Analytics::logEvent("waypoint_drop_tapped", analytics::Parameters{
                                                             {"map_style", currentStyleURL_},
                                                             {"destination_lat", center.latitude},
                                                             {"destination_lng", center.longitude},
                                                         });
  pendingDestinationName.reset();
  pendingDestinationCoordinate = center;
  requestRoute(center.latitude, center.longitude);
}

// The event is logged and the destination recorded before the fix is checked, so
// pendingDestinationCoordinate is set even when no route is asked for.
void AdvancedViewController::requestRoute(double latitude, double longitude) {
  analytics::Analytics::logEvent("route_requested", analytics::Parameters{
                                                        {"destination_lat", latitude},
                                                        {"destination_lng", longitude},
                                                        {"map_style", currentStyleURL_},
                                                    });
  pendingDestinationCoordinate = location::Coordinate{latitude, longitude};

  // Without a fix there is no origin: the request ends quietly.
  const auto& latest = navigationMapView_->latestLocation();
  if (!latest) return;

  // The origin is the last fix, labelled "user"; the destination is the given coordinate.
  nav::RouteOptions options({
      nav::Waypoint(location::Location(latest->coordinate.latitude, latest->coordinate.longitude),
                    std::nullopt, "user"),
      nav::Waypoint(location::Coordinate{latitude, longitude}),
  });
  options.profileIdentifier = nav::kProfileDrivingTraffic;
  auto task = AppDelegate::navigationProvider()->routingProvider().calculateRoutes(options);

  auto weak = weakSelf();
  // The screen is held weakly: the error is always logged, but a closed screen gets neither the
  // alert nor the routes.
  task->onResult([weak](const nav::RoutingResult& result) {
    if (const auto* error = std::get_if<nav::RoutingError>(&result)) {
      foundation::log(error->localizedDescription());
      auto self = weak.lock();
      if (!self) return;
      auto alert = std::make_shared<ui::AlertController>(
          foundation::localizedString("route_error_title", ""),
          foundation::localizedString("route_error_message", ""), ui::AlertControllerStyle::alert);
      alert->addAction({"OK", ui::AlertActionStyle::defaultStyle, nullptr});
      self->present(alert, true);
      return;
    }
    auto self = weak.lock();
    if (!self) return;
    // A successful result replaces the whole route set, which redraws the preview and the car
    // screen.
    self->setNavigationRoutes(std::get<nav::RouteSet>(result));
    self->buttonStackView->setHidden(false);
  });
}

// The phone preview changes now. The car task captures the route set as it is at this moment, so a
// later change cannot alter what an earlier task sends, and the tasks run in the order the changes
// happened.
void AdvancedViewController::routesDidChange() {
  updateRoutePreview();
  // The car screen follows on a later turn, with the routes of this moment.
  auto weak = weakSelf();
  foundation::MainQueue::main().async([weak, routes = navigationRoutes_] {
    auto self = weak.lock();
    if (!self) return;
    if (routes)
      self->previewRoutesOnCarPlay(*routes);
    else
      self->clearCarPlayPreview();
  });
}

void AdvancedViewController::previewRoutesOnCarPlay(const nav::RouteSet& routes) {
  if (auto delegate = AppDelegate::shared()) delegate->carPlayManager()->previewRoutes(routes);
}

void AdvancedViewController::clearCarPlayPreview() {
  if (auto delegate = AppDelegate::shared()) delegate->carPlayManager()->cancelRoutesPreview();
}

void AdvancedViewController::updateRoutePreview() {
  // The route row takes the place of the browsing controls while a preview is up.
  const bool previewing = navigationRoutes_.has_value();
  buttonStackView->setHidden(!previewing);
  // Views that do not exist are skipped.
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           searchBarContainer, centerCursorView, waypointButton}) {
    if (view) view->setHidden(previewing);
  }
  if (previewing) {
    // All routes are shown without animation, and following the user is switched off while the
    // preview is up.
    navigationMapView_->showcase(*navigationRoutes_, {nav::RoutesPresentationStyle::Routes::all, true},
                                 kRouteAnnotations, /*animated=*/false, /*duration=*/1.0);
    isFollowingUser = false;
    // The Save button is built only once per preview; showSaveQuestButton returns if it already
    // exists.
    showSaveQuestButton();
    return;
  }
  // Without routes, the Save button is removed and dropped, so the next preview builds a new one.
  // The pending destination is cleared, so a later save cannot use a stale place.
  navigationMapView_->removeRoutes();
  if (saveWaypointButton) {
    saveWaypointButton->removeFromSuperview();
    saveWaypointButton.reset();
  }
  pendingDestinationCoordinate.reset();
  pendingDestinationName.reset();
}

// The button goes first in the route row. applyTheme runs after it is stored in
// saveWaypointButton, so it can reach the new button.
void AdvancedViewController::showSaveQuestButton() {
  if (saveWaypointButton) return;
  auto button = ui::Button::make(ui::ButtonType::system);
  button->setDebugName("saveWaypointButton");
  button->setTitle(foundation::localizedString("quest_save_button", ""));
  button->titleLabel()->setFont(ui::Font::system(17, ui::FontWeight::semibold));
  shrinkTitleToFit(*button->titleLabel());
  button->setContentEdgeInsets({14, 12, 14, 12});
  button->layer().setBorderWidth(1.5);
  button->layer().setShadowOffset({0, 2});
  button->layer().setShadowOpacity(0.2);
  button->layer().setShadowRadius(6);
  // The press feedback settles first, so that the save's pulse plays over it instead of being
  // cut short by it.
  addPressFeedback(*button);
  auto weak = weakSelf();
  // The screen is held weakly, so the button does not keep it alive.
  button->addTarget(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
    if (auto self = weak.lock()) self->tappedSaveQuestButton();
  });
  buttonStackView->insertArrangedSubview(button, 0);
  saveWaypointButton = button;
  applyTheme();
}

void AdvancedViewController::didSelectAlternativeRoute(nav::NavigationMapView&,
                                                       const nav::AlternativeRoute& alternative) {
  selectAlternativeRoute(alternative);
}

// The routes are checked again when the task runs, since they may have been cleared meanwhile. If
// no variant comes back for the alternative, the set stays as it is.
void AdvancedViewController::selectAlternativeRoute(const nav::AlternativeRoute& alternative) {
  // The task keeps the screen alive until it has run.
  auto self = std::static_pointer_cast<AdvancedViewController>(shared_from_this());
  foundation::MainQueue::main().async([self, alternative] {
    if (!self->navigationRoutes_) return;
    if (auto variant = self->navigationRoutes_->selectingAlternativeRoute(alternative)) {
      self->setNavigationRoutes(std::move(*variant));
    }
  });
}

// Draws the given routes only while a preview exists, with the same callouts but without
// showcase's camera move.
void AdvancedViewController::redrawRoutes(const nav::RouteSet& routes) {
  if (!navigationRoutes_) return;
  navigationMapView_->show(routes, kRouteAnnotations);
}

}  // namespace vendrosk
