/*
 * Computes routes on a road graph. calculate checks the options, snaps each waypoint to a road and
 * rejects consecutive stops at one place. Under the mutex it then runs one search per leg between
 * the arcs endsAt offers, and builds the main route and any alternatives with buildRoute. finder_
 * is built from graph_ and landmarks_, which are declared before it and so initialised first.
 */
#include "kits/navigation/router.h"

#include <iterator>

#include "kits/navigation/localization.h"
#include "platform/location/geodesy.h"

namespace nav {
namespace {

// Distance between two points that counts as the same place.
constexpr double kSamePlaceMeters = 5;

}  // namespace

// noRoute leaves the switch and takes the generic text below, as does any value the switch doesn't
// name.
std::string RoutingError::localizedDescription() const {
  switch (code) {
    case Code::tooFewWaypoints:
      return localizedText("nav_route_error_too_few_waypoints", "A route needs an origin and a destination");
    case Code::unsupportedProfile:
      return localizedText("nav_route_error_unsupported_profile", "This routing profile is not supported");
    case Code::noRoadNearOrigin:
      return localizedText("nav_route_error_no_road_near_origin", "No road near the origin");
    case Code::noRoadNearDestination:
      return localizedText("nav_route_error_no_road_near_destination", "No road near the destination");
    case Code::sameOriginAndDestination:
      return localizedText("nav_route_error_same_origin_and_destination",
                           "The origin and the destination are the same place");
    case Code::noRoute:
      break;
  }
  return localizedText("nav_route_error_no_route", "No route found");
}

// Landmarks come from the prepared graph, else 16 are computed when the graph has at least
// Landmarks::kMinimumNodes nodes, else finder_ gets none.
Router::Router(std::shared_ptr<const RoadGraph> graph)
    : graph_(std::move(graph)),
      // A prepared graph brings the landmarks computed when it was prepared.
      landmarks_(graph_->preparedLandmarks() ? graph_->preparedLandmarks()
                 : graph_->nodeCount() >= Landmarks::kMinimumNodes
                     ? std::make_shared<const Landmarks>(*graph_, kLandmarks)
                     : nullptr),
      finder_(*graph_, landmarks_.get()) {}

std::vector<ArcPosition> Router::endsAt(const ArcPosition& position, bool leaving) const {
  // At a junction every road that meets there is a way in or out.
  constexpr double kAtJunction = 1e-6;
  const Arc& arc = graph_->arc(position.arc);
  // Within 1e-6 of either end of its arc, a position counts as the junction at that end.
  if (position.fraction <= kAtJunction || position.fraction >= 1 - kAtJunction) {
    const NodeId node = position.fraction <= kAtJunction ? arc.from : arc.to;
    std::vector<ArcPosition> positions;
    for (ArcId id : leaving ? graph_->outArcs(node) : graph_->inArcs(node)) {
      if (graph_->arc(id).viaCopy) continue;
      // Leaving arcs start at fraction 0 and arriving ones end at 1; all keep the snapped point
      // and distance.
      positions.push_back({id, leaving ? 0.0 : 1.0, position.point, position.distance});
    }
    // A junction with no usable arcs falls back to the arc itself.
    if (!positions.empty()) return positions;
  }
  // Mid-arc, the arc is offered and also its reverse when the graph has one.
  std::vector<ArcPosition> positions{position};
  if (auto other = graph_->reversed(position)) positions.push_back(*other);
  return positions;
}

RoutingResult Router::calculate(const RouteOptions& options) {
  using Code = RoutingError::Code;
  const auto& stops = options.waypoints;
  if (stops.size() < 2) return RoutingError{Code::tooFewWaypoints};
  if (options.profileIdentifier != kProfileDrivingTraffic && options.profileIdentifier != kProfileDriving) {
    return RoutingError{Code::unsupportedProfile};
  }
  std::vector<ArcPosition> snapped;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    // Prefer roads a route can use: a point beside a cut-off stub still gets a route.
    const auto course = i == 0 ? stops[i].heading : std::nullopt;
    const SnapUse use = i == 0 ? SnapUse::departure : SnapUse::arrival;
    auto position = graph_->snap(stops[i].coordinate, kWaypointSnapRadius, course, use);
    // Retried with the default use; if that fails too, the origin reports its own error and every
    // later stop reports the destination error.
    if (!position) position = graph_->snap(stops[i].coordinate, kWaypointSnapRadius, course);
    if (!position) return RoutingError{i == 0 ? Code::noRoadNearOrigin : Code::noRoadNearDestination};
    snapped.push_back(*position);
  }
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    // Both the given and the snapped points are compared, so stops 50 m apart that snap to one
    // road point are rejected too.
    if (location::distanceMeters(stops[i].coordinate, stops[i + 1].coordinate) < kSamePlaceMeters ||
        location::distanceMeters(snapped[i].point, snapped[i + 1].point) < kSamePlaceMeters) {
      return RoutingError{Code::sameOriginAndDestination};
    }
  }

  // One calculate at a time runs searches on the shared finder_; the checks above run outside the
  // lock.
  std::lock_guard lock(mutex_);
  std::vector<GraphPath> legs;
  std::vector<GraphPath> alternativePaths;
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    // A heading given for the origin fixes the direction of departure.
    const auto origins =
        i == 0 && stops[0].heading ? std::vector<ArcPosition>{snapped[0]} : endsAt(snapped[i], true);
    const auto destinations = endsAt(snapped[i + 1], false);
    // Only with two stops: the single leg's first path is the route and the rest are alternatives.
    if (options.includesAlternativeRoutes && stops.size() == 2) {
      auto paths = finder_.findWithAlternatives(origins, destinations, kAlternativeRules);
      if (paths.empty()) return RoutingError{Code::noRoute};
      legs.push_back(std::move(paths.front()));
      alternativePaths.assign(std::make_move_iterator(paths.begin() + 1),
                              std::make_move_iterator(paths.end()));
      continue;
    }
    auto path = finder_.find(origins, destinations);
    if (!path) return RoutingError{Code::noRoute};
    legs.push_back(std::move(*path));
  }
  auto main = buildRoute(*graph_, legs, stops);
  std::vector<std::shared_ptr<const Route>> alternatives;
  // Each alternative becomes a one-leg route over the same waypoints.
  for (const GraphPath& path : alternativePaths) alternatives.push_back(buildRoute(*graph_, {path}, stops));
  return RouteSet(std::move(main), std::move(alternatives));
}

}  // namespace nav
