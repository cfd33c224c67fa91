/*
 * Finds the parts of a route that lie away from other routes and picks two points from them.
 * stretchesApart projects every geometry onto one local plane and groups consecutive far-off
 * vertices into runs. middleOfLongestStretch and branchPoint use those runs to index the same
 * route's geometry and cumulative distances, so they need runs made for that route.
 */
#include "kits/navigation/ui/route_divergence.h"

#include <algorithm>

#include "platform/location/geodesy.h"

namespace nav {

std::vector<RouteStretch> stretchesApart(const Route& route, const std::vector<const Route*>& others,
                                         double toleranceMeters) {
  std::vector<RouteStretch> runs;
  if (route.geometry.empty()) return runs;
  // The plane is anchored at the route's first vertex, and the other routes are projected onto the
  // same plane, so all distances are compared in one frame.
  const location::LocalPlane plane(route.geometry.front());
  std::vector<std::vector<location::PlanePoint>> otherLines;
  for (const Route* other : others) {
    std::vector<location::PlanePoint> line;
    for (const auto& c : other->geometry) line.push_back(plane.point(c));
    otherLines.push_back(std::move(line));
  }
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t runStart = kNone;
  for (std::size_t i = 0; i < route.geometry.size(); ++i) {
    const location::PlanePoint p = plane.point(route.geometry[i]);
    // With no other routes, all_of is true for every vertex, so the whole route becomes one run
    // {0, size-1}.
    const bool apart = std::all_of(otherLines.begin(), otherLines.end(), [&](const auto& line) {
      return location::distanceToPolyline(p, line) > toleranceMeters;
    });
    if (apart && runStart == kNone) runStart = i;
    if (!apart && runStart != kNone) {
      runs.push_back({runStart, i - 1});
      runStart = kNone;
    }
  }
  if (runStart != kNone) runs.push_back({runStart, route.geometry.size() - 1});
  return runs;
}

std::optional<location::Coordinate> middleOfLongestStretch(const Route& route,
                                                           const std::vector<RouteStretch>& runs) {
  // Cumulative distances must match the vertices one to one; otherwise no point is returned.
  if (runs.empty() || route.cumulativeDistance.size() != route.geometry.size()) return std::nullopt;
  // Each run is measured from the shared vertex before it to the shared vertex after it.
  auto span = [&](const RouteStretch& run) {
    // For run {3,5}, the span goes from cumulativeDistance[2] to [6]. With values 100 and 400, the
    // point returned is at 250. A run starting at vertex 0 has no vertex before it and starts at
    // 0.
    const std::size_t from = run.first > 0 ? run.first - 1 : run.first;
    const std::size_t to = std::min(run.last + 1, route.geometry.size() - 1);
    return std::pair{route.cumulativeDistance[from], route.cumulativeDistance[to]};
  };
  // When several runs are equally long, max_element keeps the first of them.
  const auto longest = std::max_element(runs.begin(), runs.end(), [&](const auto& a, const auto& b) {
    const auto [a0, a1] = span(a);
    const auto [b0, b1] = span(b);
    return a1 - a0 < b1 - b0;
  });
  const auto [start, end] = span(*longest);
  return route.pointAt((start + end) / 2);
}

std::optional<location::Coordinate> branchPoint(const Route& route, const std::vector<RouteStretch>& runs) {
  if (runs.empty()) return std::nullopt;
  const std::size_t first = runs.front().first;
  // If the first run starts at vertex 0, the route's own start is returned.
  return route.geometry[first > 0 ? first - 1 : first];
}

}  // namespace nav
