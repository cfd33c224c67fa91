#include "kits/search/routable_location.h"

#include <algorithm>

#include "kits/geo/mercator.h"

namespace search {
namespace {

geo::WorldPoint closestOnSegment(geo::WorldPoint p, geo::WorldPoint a, geo::WorldPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  const double t =
      lengthSquared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0) : 0;
  return {a.x + t * dx, a.y + t * dy};
}

double squaredDistance(geo::WorldPoint a, geo::WorldPoint b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

}  // namespace

std::optional<location::Coordinate> nearestCarRoadPoint(const geo::Region& region, location::Coordinate place,
                                                        double maxDistanceMeters) {
  const geo::WorldPoint p = geo::toWorld(place);
  const double unitsPerMetre = 1 / geo::metresPerWorldUnit(place.latitude);
  // Near roads first: most places have one within a street's width.
  for (double radius : {100.0, maxDistanceMeters}) {
    radius = std::min(radius, maxDistanceMeters);
    const double r = radius * unitsPerMetre;
    std::optional<geo::WorldPoint> best;
    double bestSquared = r * r;
    region.forEachRoad(geo::WorldBox{p.x - r, p.y - r, p.x + r, p.y + r}, [&](std::uint32_t id) {
      const geo::Road& road = region.roads()[id];
      if (!road.drivable()) return;
      for (std::size_t i = 0; i + 1 < road.nodes.size(); ++i) {
        const geo::WorldPoint q =
            closestOnSegment(p, region.nodes()[road.nodes[i]].world, region.nodes()[road.nodes[i + 1]].world);
        if (const double d = squaredDistance(p, q); d <= bestSquared) {
          bestSquared = d;
          best = q;
        }
      }
    });
    if (best) return geo::toCoordinate(*best);
    if (radius >= maxDistanceMeters) break;
  }
  return std::nullopt;
}

}  // namespace search
