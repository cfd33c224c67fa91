#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <variant>

#include "kits/navigation/landmarks.h"
#include "kits/navigation/path_finder.h"
#include "kits/navigation/road_graph.h"
#include "kits/navigation/route.h"
#include "kits/navigation/route_options.h"

namespace nav {

using RoutingResult = std::variant<RouteSet, RoutingError>;

// Car routes on a road graph: waypoints snapped to the nearest drivable road, the fastest path
// between consecutive stops, and for a route without stops on the way up to two alternatives that
// take meaningfully different roads.
// Safe to call from several threads (searches take turns).
class Router {
 public:
  // How far from a waypoint a road may be, in metres.
  static constexpr double kWaypointSnapRadius = 250;
  // Alternatives: at most 1.4 times the main route's time, at most 65 % of their length on roads
  // of a route already chosen, up to two, from the main route's own searches.
  static constexpr AlternativeRules kAlternativeRules{};
  // Landmarks that guide searches on every graph but the smallest.
  static constexpr std::size_t kLandmarks = 16;

  explicit Router(std::shared_ptr<const RoadGraph> graph);

  RoutingResult calculate(const RouteOptions& options);
  const RoadGraph& graph() const { return *graph_; }

 private:
  // The arcs a route may leave from (or arrive by) at a snapped position.
  std::vector<ArcPosition> endsAt(const ArcPosition& position, bool leaving) const;

  std::shared_ptr<const RoadGraph> graph_;
  std::mutex mutex_;
  std::shared_ptr<const Landmarks> landmarks_;  // only for graphs large enough to need them
  PathFinder finder_;
};

// Turns graph paths (one per leg) into a route with geometry, legs, steps and instructions.
std::shared_ptr<const Route> buildRoute(const RoadGraph& graph, const std::vector<GraphPath>& legs,
                                        const std::vector<Waypoint>& waypoints);

}  // namespace nav
