#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/location/coordinate.h"
#include "platform/location/location.h"

namespace nav {

// A stop of a route request.
struct Waypoint {
  location::Coordinate coordinate;
  std::optional<double> coordinateAccuracy;  // metres
  std::optional<double> heading;             // degrees
  std::optional<std::string> name;

  Waypoint() = default;
  Waypoint(location::Coordinate c, std::optional<double> accuracy = std::nullopt,
           std::optional<std::string> waypointName = std::nullopt)
      : coordinate(c), coordinateAccuracy(accuracy), name(std::move(waypointName)) {}
  // From a fix (its coordinate; the fix's accuracy when valid).
  Waypoint(const location::Location& fix, std::optional<double> waypointHeading,
           std::optional<std::string> waypointName);
};

enum class ManeuverType { depart, turn, newName, arrive };
enum class ManeuverDirection { straight, slightRight, right, sharpRight, uTurn, sharpLeft, left, slightLeft };
std::string_view toString(ManeuverType type);
std::string_view toString(ManeuverDirection direction);

// A lane of the road leading into a manoeuvre.
struct Lane {
  std::vector<ManeuverDirection> indications;  // the ways it is marked for; unmarked ones go straight
  bool usable = false;                         // it leads the way the manoeuvre goes
};

struct RouteStep {
  ManeuverType maneuverType = ManeuverType::depart;
  ManeuverDirection maneuverDirection = ManeuverDirection::straight;
  location::Coordinate maneuverLocation;
  std::string roadName;                 // the road the step drives on (empty when unnamed)
  std::optional<double> speedLimitKmh;  // that road's tagged limit where the step starts
  std::vector<Lane> lanes;              // left to right, of the road leading in; empty when untagged
  std::string instruction;
  double distance = 0;            // metres to the next manoeuvre
  double expectedTravelTime = 0;  // seconds
  double routeOffset = 0;         // metres from the route's start to this step's manoeuvre
  std::vector<location::Coordinate> geometry;
};

struct RouteLeg {
  std::optional<std::string> sourceName;
  std::optional<std::string> destinationName;
  double distance = 0;
  double expectedTravelTime = 0;
  double routeOffset = 0;  // metres from the route's start to this leg's start
  std::vector<RouteStep> steps;
};

// A stop of a computed route and whether guidance has reached it yet.
struct RouteWaypoint {
  location::Coordinate coordinate;
  std::optional<std::string> name;
  bool completed = false;
};

// One computed route. Immutable once built; route sets share it.
struct Route {
  std::string id;
  std::vector<location::Coordinate> geometry;
  std::vector<double> cumulativeDistance;  // metres from the start, per geometry point
  std::vector<double> cumulativeTime;      // seconds from the start, per geometry point
  double distance = 0;
  double expectedTravelTime = 0;
  std::vector<RouteLeg> legs;
  std::vector<RouteWaypoint> waypoints;

  // The position `metres` along the route (clamped to its ends).
  location::Coordinate pointAt(double metres) const;
};

// A route with how it compares to the main route it was offered beside.
struct AlternativeRoute {
  std::shared_ptr<const Route> route;
  double expectedTravelTimeDelta = 0;  // seconds, positive when slower than the main route
  double distanceDelta = 0;            // metres
};

// The answer to one route request: a main route and up to two alternatives.
class RouteSet {
 public:
  RouteSet(std::shared_ptr<const Route> mainRoute, std::vector<std::shared_ptr<const Route>> alternatives);

  const std::shared_ptr<const Route>& mainRoute() const { return main_; }
  const std::vector<AlternativeRoute>& alternatives() const { return alternatives_; }
  // Main route first, then the alternatives.
  std::vector<std::shared_ptr<const Route>> allRoutes() const;

  // The same routes with `alternative` as main route and the former main route among the
  // alternatives; nothing when `alternative` is not one of this set's alternatives.
  std::optional<RouteSet> selectingAlternativeRoute(const AlternativeRoute& alternative) const;

  friend bool operator==(const RouteSet& a, const RouteSet& b);

 private:
  std::shared_ptr<const Route> main_;
  std::vector<AlternativeRoute> alternatives_;
};

}  // namespace nav
