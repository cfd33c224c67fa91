/*
 * Turns GPS fixes into guidance progress along one shared route. The tracker keeps the segment and
 * the distance traveled where it last placed the car. update searches segments from a little
 * behind that distance up to a reach that grows with the gap between fixes, and keeps the nearest
 * projection. progressAt then derives every figure (remaining distance and time, leg, step,
 * completed waypoints) from the traveled distance and segment alone. initial goes through
 * progressAt with the stored state, so before any update it reports the start of the route.
 */
#include "kits/navigation/route_progress.h"

#include <algorithm>
#include <cmath>

#include "platform/location/geodesy.h"

namespace nav {

// Null on the leg's last step; a step of the next leg is never returned.
const RouteStep* RouteProgress::upcomingStep() const {
  const auto& steps = currentLeg().steps;
  return stepIndex + 1 < steps.size() ? &steps[stepIndex + 1] : nullptr;
}

RouteProgressTracker::RouteProgressTracker(std::shared_ptr<const Route> route) : route_(std::move(route)) {}

RouteProgress RouteProgressTracker::initial() const {
  return progressAt(traveled_, route_->pointAt(traveled_), 0, segment_);
}

RouteProgress RouteProgressTracker::update(const location::Location& fix) {
  const auto& g = route_->geometry;
  // With fewer than two points there is no segment to project onto, so progress stays at zero,
  // placed on the single point or, with no geometry at all, on the fix itself.
  if (g.size() < 2) return progressAt(0, g.empty() ? fix.coordinate : g.front(), 0, 0);
  // Look a little behind the last position (GPS jitter) and anywhere ahead; the nearest wins,
  // the earliest among equally near ones.
  const double behind = std::max(0.0, traveled_ - 30);
  // Walks back until a segment starts at or before `behind`; e.g. segments start at 0, 40 and 80
  // m, segment_ is 2 and behind is 70 m: 80 > 70 steps back to 1, where 40 ≤ 70 stops.
  std::size_t first = segment_;
  while (first > 0 && route_->cumulativeDistance[first] > behind) --first;
  // On the first fix the whole route ahead is searched; later, e.g. traveled 1000 m with fixes 20
  // m apart, only segments starting at or before 1000 + 50 + 3 × 20 = 1110 m are tried.
  const double reach = lastFix_ ? traveled_ + kLookAheadSlack +
                                      kLookAheadWinding * location::distanceMeters(*lastFix_, fix.coordinate)
                                : INFINITY;
  lastFix_ = fix.coordinate;
  double bestDistance = INFINITY, bestTraveled = traveled_;
  std::size_t bestSegment = segment_;
  location::Coordinate bestPoint = g.front();
  for (std::size_t i = first; i + 1 < g.size() && route_->cumulativeDistance[i] <= reach; ++i) {
    const auto [t, distance] = location::projectOntoSegment(fix.coordinate, g[i], g[i + 1]);
    // A later segment replaces the best only when more than half a metre nearer, so near-ties keep
    // the earlier one.
    if (distance + 0.5 < bestDistance) {
      bestDistance = distance;
      bestSegment = i;
      // Distance along the route at the projection, t being its fraction of the segment.
      bestTraveled = route_->cumulativeDistance[i] +
                     t * (route_->cumulativeDistance[i + 1] - route_->cumulativeDistance[i]);
      bestPoint = location::interpolate(g[i], g[i + 1], t);
    }
  }
  segment_ = bestSegment;
  traveled_ = bestTraveled;
  return progressAt(traveled_, bestPoint, bestDistance, segment_);
}

RouteProgress RouteProgressTracker::progressAt(double traveled, const location::Coordinate& snapped,
                                               double offset, std::size_t segment) const {
  const Route& route = *route_;
  RouteProgress p;
  p.route = route_;
  p.distanceTraveled = traveled;
  p.distanceRemaining = std::max(0.0, route.distance - traveled);
  p.fractionTraveled = route.distance > 0 ? std::min(1.0, traveled / route.distance) : 1.0;
  p.distanceFromRoute = offset;
  p.snappedCoordinate = snapped;
  if (route.geometry.size() >= 2) {
    // Clamped so an index past the last segment still names the last one.
    const std::size_t s = std::min(segment, route.geometry.size() - 2);
    p.routeCourse = location::bearingDegrees(route.geometry[s], route.geometry[s + 1]);
    const double span = route.cumulativeDistance[s + 1] - route.cumulativeDistance[s];
    // Time is interpolated at the same fraction as distance; a zero-length segment takes its start
    // time.
    const double t = span > 0 ? std::clamp((traveled - route.cumulativeDistance[s]) / span, 0.0, 1.0) : 0.0;
    const double timeHere =
        route.cumulativeTime[s] + t * (route.cumulativeTime[s + 1] - route.cumulativeTime[s]);
    p.durationRemaining = std::max(0.0, route.expectedTravelTime - timeHere);
  }

  // The leg being driven: the first one whose end is not yet reached (the origin counts as reached).
  std::size_t completed = 1;
  // Falls back to the last leg when every leg end is reached; completed counts the origin plus
  // each leg passed, so with three waypoints and both legs passed it reaches 3 and arrived is set.
  p.legIndex = route.legs.size() - 1;
  for (std::size_t i = 0; i < route.legs.size(); ++i) {
    const RouteLeg& leg = route.legs[i];
    // A leg ends 15 m early: a leg from 0 to 800 m is left once traveled reaches 785 m.
    if (traveled < leg.routeOffset + leg.distance - kArrivalDistance) {
      p.legIndex = i;
      break;
    }
    ++completed;
  }
  p.arrived = completed >= route.waypoints.size();
  const auto& steps = route.legs[p.legIndex].steps;
  p.stepIndex = 0;
  // The last step starting at or before the traveled distance, never the leg's final step until
  // arrival.
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    if (steps[i].routeOffset <= traveled) p.stepIndex = i;
  }
  if (p.arrived) p.stepIndex = steps.size() - 1;
  const RouteStep& step = steps[p.stepIndex];
  p.distanceToNextManeuver = std::max(0.0, step.routeOffset + step.distance - traveled);
  p.waypoints = route.waypoints;
  // Marks the origin and the waypoint ending each finished leg.
  for (std::size_t i = 0; i < p.waypoints.size() && i < completed; ++i) p.waypoints[i].completed = true;
  return p;
}

}  // namespace nav
