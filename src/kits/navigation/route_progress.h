#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kits/navigation/route.h"
#include "platform/location/location.h"

namespace nav {

// Where the driver is along a route under active guidance.
struct RouteProgress {
  std::shared_ptr<const Route> route;
  std::size_t legIndex = 0;
  std::size_t stepIndex = 0;  // within the leg
  double distanceTraveled = 0;
  double distanceRemaining = 0;
  double durationRemaining = 0;
  double fractionTraveled = 0;
  double distanceToNextManeuver = 0;  // metres left on the current step
  double distanceFromRoute = 0;       // metres between the fix and the route
  location::Coordinate snappedCoordinate;
  double routeCourse = 0;  // heading of the route at the snapped point
  bool arrived = false;
  // The route's waypoints, those already reached marked completed.
  std::vector<RouteWaypoint> waypoints;

  const RouteLeg& currentLeg() const { return route->legs[legIndex]; }
  const RouteStep& currentStep() const { return currentLeg().steps[stepIndex]; }
  // The step after the current one within the leg (the next manoeuvre), if any.
  const RouteStep* upcomingStep() const;
};

// Follows fixes along one route: projects each onto the route, never jumping back to a part of
// the route already driven (routes may pass the same street twice), nor further ahead than the car
// can have driven since the last fix it placed (a route that bends back near itself must not pull
// a driver who left it onto its later part).
class RouteProgressTracker {
 public:
  // Metres from the end of a leg at which its waypoint counts as reached.
  static constexpr double kArrivalDistance = 15;
  // How far along the route a fix may be placed beyond the last one: this many times the straight
  // distance between the two fixes (roads wind), plus a margin for GPS noise.
  static constexpr double kLookAheadWinding = 3;
  static constexpr double kLookAheadSlack = 50;

  explicit RouteProgressTracker(std::shared_ptr<const Route> route);

  RouteProgress update(const location::Location& fix);
  // Progress before any fix: at the start of the route.
  RouteProgress initial() const;
  const std::shared_ptr<const Route>& route() const { return route_; }

 private:
  RouteProgress progressAt(double traveled, const location::Coordinate& snapped, double offset,
                           std::size_t segment) const;

  std::shared_ptr<const Route> route_;
  std::size_t segment_ = 0;
  double traveled_ = 0;
  std::optional<location::Coordinate> lastFix_;
};

}  // namespace nav
