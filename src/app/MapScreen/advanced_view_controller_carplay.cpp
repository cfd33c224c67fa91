// What the car screen asks of the phone's map screen.
#include "app/App/app_delegate.h"
#include "app/MapScreen/advanced_view_controller.h"

namespace vendrosk {

namespace {

std::optional<location::Coordinate> destinationOf(const nav::RouteSet& routes) {
  const auto& main = routes.mainRoute();
  if (!main || main->waypoints.empty()) return std::nullopt;
  return main->waypoints.back().coordinate;
}

}  // namespace

void AdvancedViewController::startNavigationFromCar(const nav::RouteSet& routes) {
  // Both screens guide the route the driver chose in the car, not the phone's own first choice.
  if (!navigationRoutes_ || !(*navigationRoutes_ == routes)) {
    const auto destination = destinationOf(routes);
    if (!navigationRoutes_ || destinationOf(*navigationRoutes_) != destination) {
      // A trip to another place: a quest saved from its preview is saved there.
      const auto& legs = routes.mainRoute()->legs;
      pendingDestinationCoordinate = destination;
      pendingDestinationName = legs.empty() ? std::nullopt : legs.back().destinationName;
    }
    setNavigationRoutes(routes);
  }
  if (startButton) tappedStartButton(*startButton);
}

void AdvancedViewController::acknowledgeConnectedCar() {
  auto delegate = AppDelegate::shared();
  if (!delegate || !delegate->carPlayManager()->interfaceController()) return;
  // The car came before this screen could hear of it: the badge shows, and the car, dressed
  // before a style was chosen, takes the one this screen uses.
  carPlayIndicatorView->setHidden(false);
  restyleCarPlay();
}

}  // namespace vendrosk
