/*
 * Turns the graph paths of a route's legs into one Route. It lays down geometry with cumulative
 * distance and time, including turn costs. It then makes steps: a depart step, one wherever the
 * name or ferry state changes or the driver turns at a real junction, and an arrive step. Step
 * distances, times and geometry are read back from the cumulative arrays, and instruction texts
 * are localized with English fallbacks. `waypoints` needs one more entry than `legs`, and each
 * path needs at least one arc.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "kits/navigation/lane_guidance.h"
#include "kits/navigation/localization.h"
#include "kits/navigation/router.h"
#include "platform/location/angles.h"
#include "platform/location/geodesy.h"

namespace nav {
namespace {

using location::Coordinate;

std::string compassName(double bearing) {
  // The key is the compass point's name with a prefix; the English name is the fallback text and
  // also fills the "%@" of "Head %@".
  const std::string name(location::name(location::compassPoint(bearing)));
  return localizedText("nav_compass_" + name, name);
}

std::string directionName(ManeuverDirection direction) {
  std::string key = "nav_direction_" + std::string(toString(direction));
  // Keys cannot hold spaces: "slight right" becomes "nav_direction_slight_right".
  std::replace(key.begin(), key.end(), ' ', '_');
  return localizedText(key, toString(direction));
}

// Positive angles are to the right. For example, 45 gives slightRight, -130 gives sharpLeft, and
// 175 in either direction gives uTurn.
ManeuverDirection directionOf(double angle) {
  const double size = std::abs(angle);
  const bool right = angle > 0;
  if (size < 20) return ManeuverDirection::straight;
  if (size < 50) return right ? ManeuverDirection::slightRight : ManeuverDirection::slightLeft;
  if (size < 120) return right ? ManeuverDirection::right : ManeuverDirection::left;
  if (size < 170) return right ? ManeuverDirection::sharpRight : ManeuverDirection::sharpLeft;
  return ManeuverDirection::uTurn;
}

// Each instruction has a form without a road name and one with it.
std::string withRoad(const RouteStep& step, std::string_view key, std::string_view english,
                     std::string_view englishWithRoad, std::vector<std::string_view> arguments) {
  if (step.roadName.empty()) return localizedFormat(key, english, arguments);
  // The road is always the last argument, after any direction, to match "Turn %@ onto %@" and the
  // "_road" key.
  arguments.push_back(step.roadName);
  return localizedFormat(std::string(key) + "_road", englishWithRoad, arguments);
}

std::string instructionFor(const RouteStep& step, double bearing,
                           const std::optional<std::string>& destination, bool finalLeg,
                           bool boardsFerry = false) {
  // Boarding a ferry overrides the manoeuvre's own type and direction.
  if (boardsFerry) return localizedText("nav_instruction_ferry", "Take the ferry");
  switch (step.maneuverType) {
    case ManeuverType::depart:
      // Only the depart instruction uses `bearing`; the other callers pass 0.
      return withRoad(step, "nav_instruction_depart", "Head %@", "Head %@ on %@", {compassName(bearing)});
    case ManeuverType::newName:
      return withRoad(step, "nav_instruction_continue", "Continue", "Continue onto %@", {});
    case ManeuverType::arrive:
      if (destination)
        return localizedFormat("nav_instruction_arrive_at", "You have arrived at %@", {*destination});
      return finalLeg
                 ? localizedText("nav_instruction_arrive_destination", "You have arrived at your destination")
                 : localizedText("nav_instruction_arrive_waypoint", "You have arrived at your waypoint");
    case ManeuverType::turn:
      break;
  }
  switch (step.maneuverDirection) {
    case ManeuverDirection::straight:
      return withRoad(step, "nav_instruction_straight", "Continue straight", "Continue straight onto %@", {});
    case ManeuverDirection::uTurn:
      return withRoad(step, "nav_instruction_uturn", "Make a U-turn", "Make a U-turn onto %@", {});
    default:
      return withRoad(step, "nav_instruction_turn", "Turn %@", "Turn %@ onto %@",
                      {directionName(step.maneuverDirection)});
  }
}

// Whether the driver had another way to go where `in` meets the next arc.
bool hasChoice(const RoadGraph& graph, ArcId in) {
  int ways = 0;
  for (ArcId out : graph.outArcs(graph.arc(in).to))
    ways += out != graph.arc(in).twin && !graph.arc(out).viaCopy;
  return ways >= 2;
}

// Atomic so that routes built on different threads still get distinct ids.
std::atomic<std::uint64_t> nextRouteNumber{1};

}  // namespace

std::shared_ptr<const Route> buildRoute(const RoadGraph& graph, const std::vector<GraphPath>& legs,
                                        const std::vector<Waypoint>& waypoints) {
  auto route = std::make_shared<Route>();
  route->id = "route-" + std::to_string(nextRouteNumber++);

  const auto append = [&](const Coordinate& point, double secondsPerMetre, double extraSeconds) {
    // The first point starts the cumulative arrays at zero distance and zero time.
    if (route->geometry.empty()) {
      route->geometry.push_back(point);
      route->cumulativeDistance.push_back(0);
      route->cumulativeTime.push_back(0);
      return;
    }
    const double metres = location::distanceMeters(route->geometry.back(), point);
    // A point repeated with no extra seconds is dropped. One that carries turn seconds is kept, so
    // the turn's cost still reaches cumulativeTime.
    if (metres == 0 && extraSeconds == 0) return;
    route->geometry.push_back(point);
    route->cumulativeDistance.push_back(route->cumulativeDistance.back() + metres);
    route->cumulativeTime.push_back(route->cumulativeTime.back() + metres * secondsPerMetre + extraSeconds);
  };

  for (std::size_t legIndex = 0; legIndex < legs.size(); ++legIndex) {
    const GraphPath& path = legs[legIndex];
    RouteLeg leg;
    // Leg i runs from waypoint i to waypoint i+1.
    leg.sourceName = waypoints[legIndex].name;
    leg.destinationName = waypoints[legIndex + 1].name;
    // Legs continue the route's cumulative figures, so a second leg starts where the first one
    // ended.
    leg.routeOffset = route->geometry.empty() ? 0 : route->cumulativeDistance.back();
    const double legStartTime = route->geometry.empty() ? 0 : route->cumulativeTime.back();

    // Geometry, remembering where each arc starts along the route.
    std::vector<double> arcOffsets;
    for (std::size_t i = 0; i < path.arcs.size(); ++i) {
      const Arc& arc = graph.arc(path.arcs[i]);
      const double from = path.fromFraction(i);
      const double to = path.toFraction(i);
      // The arc's time is spread over its metres; a zero-length arc gets no per-metre time.
      const double secondsPerMetre = arc.length > 0 ? arc.time / arc.length : 0;
      // The cost of turning from the previous arc is added once, to the first segment of this arc
      // (k == 1).
      const double turn = i > 0 ? turnCost(graph.arc(path.arcs[i - 1]), arc) : 0;
      const auto piece = graph.geometry(path.arcs[i], from, to);
      // Each piece's first point is skipped by the loop below, so only the very first piece of the
      // route adds it.
      if (route->geometry.empty()) append(piece.front(), 0, 0);
      // Recorded before this arc's points are appended, so it is the distance at which the arc
      // begins; steps start here.
      arcOffsets.push_back(route->cumulativeDistance.back());
      for (std::size_t k = 1; k < piece.size(); ++k) append(piece[k], secondsPerMetre, k == 1 ? turn : 0);
    }

    // Steps: a new one wherever the road name changes or the driver turns at a real junction.
    const Arc& first = graph.arc(path.arcs.front());
    RouteStep depart;
    depart.maneuverType = ManeuverType::depart;
    depart.roadName = graph.roadName(path.arcs.front());
    depart.speedLimitKmh = graph.speedLimitKmh(path.arcs.front());
    depart.routeOffset = leg.routeOffset;
    depart.instruction = first.ferry ? instructionFor(depart, 0, std::nullopt, false, true)
                                     : instructionFor(depart, first.startBearing, std::nullopt, false);
    leg.steps.push_back(depart);
    for (std::size_t i = 1; i < path.arcs.size(); ++i) {
      const Arc& in = graph.arc(path.arcs[i - 1]);
      const Arc& out = graph.arc(path.arcs[i]);
      const double angle = turnDegrees(in, out);
      const bool renamed = in.name != out.name || in.ferry != out.ferry;
      // A bend under 40 degrees, or one where the driver had no other way to go, does not make a
      // step.
      const bool turned = std::abs(angle) >= 40 && hasChoice(graph, path.arcs[i - 1]);
      if (!renamed && !turned) continue;
      RouteStep step;
      step.maneuverDirection = directionOf(angle);
      // A step with a renamed road and a bend under 20 degrees says "Continue"; a 25-degree bend
      // gives a slight-turn step.
      step.maneuverType =
          step.maneuverDirection == ManeuverDirection::straight ? ManeuverType::newName : ManeuverType::turn;
      step.roadName = graph.name(out.name);
      step.speedLimitKmh = graph.speedLimitKmh(path.arcs[i]);
      step.lanes = laneGuidance(graph.turnLanes(path.arcs[i - 1]), step.maneuverDirection);
      // The manoeuvre lies where the outgoing arc begins.
      step.routeOffset = arcOffsets[i];
      step.instruction = instructionFor(step, 0, std::nullopt, false, out.ferry && !in.ferry);
      leg.steps.push_back(step);
    }
    RouteStep arrive;
    arrive.maneuverType = ManeuverType::arrive;
    // Arriving names the road of the last step, since the arrive step has no arc of its own.
    arrive.roadName = leg.steps.back().roadName;
    arrive.routeOffset = route->cumulativeDistance.back();
    arrive.instruction = instructionFor(arrive, 0, leg.destinationName, legIndex + 1 == legs.size());
    leg.steps.push_back(arrive);

    // Distances, times and geometry of each step, from the route's cumulative figures.
    const auto timeAt = [&](double offset) {
      const auto& d = route->cumulativeDistance;
      // Takes the time at the first point at or beyond `offset`. Step offsets are arc starts,
      // which are points of the geometry, so the lookup lands on them exactly.
      const auto it = std::lower_bound(d.begin(), d.end(), offset);
      return route->cumulativeTime[static_cast<std::size_t>(it - d.begin())];
    };
    for (std::size_t s = 0; s < leg.steps.size(); ++s) {
      RouteStep& step = leg.steps[s];
      // The last step, arrive, ends where it starts, so its distance and time are zero.
      const double end = s + 1 < leg.steps.size() ? leg.steps[s + 1].routeOffset : step.routeOffset;
      step.distance = end - step.routeOffset;
      step.expectedTravelTime = timeAt(end) - timeAt(step.routeOffset);
      step.maneuverLocation = route->pointAt(step.routeOffset);
      step.geometry.push_back(step.maneuverLocation);
      // Every route point strictly between the step's start and end, placed between the two
      // interpolated end points.
      for (std::size_t k = 0; k < route->geometry.size(); ++k) {
        if (route->cumulativeDistance[k] > step.routeOffset && route->cumulativeDistance[k] < end) {
          step.geometry.push_back(route->geometry[k]);
        }
      }
      step.geometry.push_back(route->pointAt(end));
    }
    // Leg totals are the difference between the route's figures at the leg's end and at its start.
    leg.distance = route->cumulativeDistance.back() - leg.routeOffset;
    leg.expectedTravelTime = route->cumulativeTime.back() - legStartTime;
    route->legs.push_back(std::move(leg));
  }
  // With no legs the route has no geometry, and distance and time stay at zero.
  route->distance = route->cumulativeDistance.empty() ? 0 : route->cumulativeDistance.back();
  route->expectedTravelTime = route->cumulativeTime.empty() ? 0 : route->cumulativeTime.back();

  // Waypoints are copied without accuracy or heading; each starts with completed set to false.
  for (const Waypoint& waypoint : waypoints) route->waypoints.push_back({waypoint.coordinate, waypoint.name});
  return route;
}

}  // namespace nav
