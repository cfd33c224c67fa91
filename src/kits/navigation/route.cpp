/*
 * Holds the plain logic of the route types. It builds waypoints from location fixes, names
 * manoeuvres, finds the position at a distance along a route, and manages a set made of a main
 * route plus alternatives. Each alternative carries its time and distance differences from the
 * current main route. Choosing an alternative builds a new set, so the deltas are worked out again
 * against the new main route.
 */
#include "kits/navigation/route.h"

#include <algorithm>

namespace nav {

Waypoint::Waypoint(const location::Location& fix, std::optional<double> waypointHeading,
                   std::optional<std::string> waypointName)
    : coordinate(fix.coordinate), heading(waypointHeading), name(std::move(waypointName)) {
  // A fix that is invalid, or that has zero or negative accuracy, leaves coordinateAccuracy unset
  // instead of passing on a meaningless radius.
  if (fix.isValid() && fix.horizontalAccuracy > 0) coordinateAccuracy = fix.horizontalAccuracy;
}

std::string_view toString(ManeuverType type) {
  switch (type) {
    case ManeuverType::depart:
      return "depart";
    case ManeuverType::turn:
      return "turn";
    case ManeuverType::newName:
      return "new name";
    case ManeuverType::arrive:
      return "arrive";
  }
  // Reached only for a value outside the listed enumerators.
  return "";
}

std::string_view toString(ManeuverDirection direction) {
  switch (direction) {
    case ManeuverDirection::straight:
      return "straight";
    case ManeuverDirection::slightRight:
      return "slight right";
    case ManeuverDirection::right:
      return "right";
    case ManeuverDirection::sharpRight:
      return "sharp right";
    case ManeuverDirection::uTurn:
      // The text is also used to build localization keys in route_builder.cpp ("slight right"
      // becomes "nav_direction_slight_right"), so changing a string changes its key.
      return "uturn";
    case ManeuverDirection::sharpLeft:
      return "sharp left";
    case ManeuverDirection::left:
      return "left";
    case ManeuverDirection::slightLeft:
      return "slight left";
  }
  return "";
}

location::Coordinate Route::pointAt(double metres) const {
  if (geometry.empty()) return {};
  if (metres <= 0) return geometry.front();
  // Measured on the geometry itself: a route under construction has no distance yet.
  if (metres >= cumulativeDistance.back()) return geometry.back();
  // The first point beyond `metres`. Since metres > 0 and the first cumulative distance is 0, i is
  // at least 1. For distances {0, 100, 250} and 130 m, i = 2, span = 150 and t = 0.2.
  const auto it = std::upper_bound(cumulativeDistance.begin(), cumulativeDistance.end(), metres);
  const std::size_t i = static_cast<std::size_t>(it - cumulativeDistance.begin());
  const double span = cumulativeDistance[i] - cumulativeDistance[i - 1];
  // Two points at the same distance give a zero span; t = 0 then returns the earlier point and
  // avoids a division by zero.
  const double t = span > 0 ? (metres - cumulativeDistance[i - 1]) / span : 0;
  // Interpolates latitude and longitude linearly, which is close to the true path over the short
  // segments of a route's geometry.
  return {geometry[i - 1].latitude + (geometry[i].latitude - geometry[i - 1].latitude) * t,
          geometry[i - 1].longitude + (geometry[i].longitude - geometry[i - 1].longitude) * t};
}

RouteSet::RouteSet(std::shared_ptr<const Route> mainRoute,
                   std::vector<std::shared_ptr<const Route>> alternatives)
    : main_(std::move(mainRoute)) {
  for (auto& route : alternatives) {
    // The main route is dereferenced here for each alternative. A main route of 600 s and an
    // alternative of 660 s give a delta of +60 s.
    const double time = route->expectedTravelTime - main_->expectedTravelTime;
    const double distance = route->distance - main_->distance;
    alternatives_.push_back({std::move(route), time, distance});
  }
}

std::vector<std::shared_ptr<const Route>> RouteSet::allRoutes() const {
  std::vector<std::shared_ptr<const Route>> routes{main_};
  for (const auto& alternative : alternatives_) routes.push_back(alternative.route);
  return routes;
}

std::optional<RouteSet> RouteSet::selectingAlternativeRoute(const AlternativeRoute& alternative) const {
  const auto chosen =
      std::find_if(alternatives_.begin(), alternatives_.end(), [&](const AlternativeRoute& a) {
        // Matches the same object, or a different object with the same id, so an alternative
        // copied from an earlier set can still select its route.
        return a.route == alternative.route || (alternative.route && a.route->id == alternative.route->id);
      });
  if (chosen == alternatives_.end()) return std::nullopt;
  std::vector<std::shared_ptr<const Route>> others{main_};
  for (const auto& a : alternatives_) {
    // Compares addresses so that only the chosen entry is skipped, even if two alternatives share
    // an id.
    if (&a != &*chosen) others.push_back(a.route);
  }
  // Built through the constructor, so every delta is worked out again against the newly chosen
  // main route.
  return RouteSet(chosen->route, std::move(others));
}

bool operator==(const RouteSet& a, const RouteSet& b) {
  const auto left = a.allRoutes(), right = b.allRoutes();
  // Order matters and the lengths must be equal: a set and its copy with a different main route
  // are not equal even when they hold the same routes.
  return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                    [](const auto& x, const auto& y) { return x->id == y->id; });
}

}  // namespace nav
