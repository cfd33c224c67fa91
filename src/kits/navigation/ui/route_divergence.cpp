#include "kits/navigation/ui/route_divergence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/location/geodesy.h"

namespace nav {

namespace {

// Metres east and north of a reference latitude's meridian (flat at street scale).
ui::Point planar(const location::Coordinate& c, double cosLatitude) {
  constexpr double kMetresPerDegree = location::kEarthRadiusMeters * std::numbers::pi / 180;
  return {c.longitude * kMetresPerDegree * cosLatitude, c.latitude * kMetresPerDegree};
}

double segmentDistance(ui::Point p, ui::Point a, ui::Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

double distanceToPolyline(ui::Point p, const std::vector<ui::Point>& points) {
  if (points.empty()) return std::numeric_limits<double>::infinity();
  if (points.size() == 1) return std::hypot(p.x - points[0].x, p.y - points[0].y);
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < points.size(); ++i) best = std::min(best, segmentDistance(p, points[i - 1], points[i]));
  return best;
}

std::vector<RouteStretch> stretchesApart(const Route& route, const std::vector<const Route*>& others,
                                         double toleranceMeters) {
  std::vector<RouteStretch> runs;
  if (route.geometry.empty()) return runs;
  const double cosLatitude = std::cos(route.geometry.front().latitude * std::numbers::pi / 180);
  std::vector<std::vector<ui::Point>> otherLines;
  for (const Route* other : others) {
    std::vector<ui::Point> line;
    for (const auto& c : other->geometry) line.push_back(planar(c, cosLatitude));
    otherLines.push_back(std::move(line));
  }
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t runStart = kNone;
  for (std::size_t i = 0; i < route.geometry.size(); ++i) {
    const ui::Point p = planar(route.geometry[i], cosLatitude);
    const bool apart = std::all_of(otherLines.begin(), otherLines.end(), [&](const auto& line) {
      return distanceToPolyline(p, line) > toleranceMeters;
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

std::optional<location::Coordinate> middleOfLongestStretch(const Route& route, const std::vector<RouteStretch>& runs) {
  if (runs.empty() || route.cumulativeDistance.size() != route.geometry.size()) return std::nullopt;
  // Each run is measured from the shared vertex before it to the shared vertex after it.
  auto span = [&](const RouteStretch& run) {
    const std::size_t from = run.first > 0 ? run.first - 1 : run.first;
    const std::size_t to = std::min(run.last + 1, route.geometry.size() - 1);
    return std::pair{route.cumulativeDistance[from], route.cumulativeDistance[to]};
  };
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
  return route.geometry[first > 0 ? first - 1 : first];
}

}  // namespace nav
