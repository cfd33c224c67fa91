/*
 * Finds the nearest point on a drivable road by projecting the place onto each segment of roads
 * found in a square around it, working in world units scaled from metres at the place's latitude.
 * The search runs at 100 m first and widens to the full limit only when the first pass finds
 * nothing.
 */
#include "kits/search/routable_location.h"

#include <algorithm>

#include "kits/geo/mercator.h"
#include "platform/location/geodesy.h"

namespace search {
std::optional<location::Coordinate> nearestCarRoadPoint(const geo::Region& region, location::Coordinate place,
                                                        double maxDistanceMeters) {
  const geo::WorldPoint p = geo::toWorld(place);
  const double unitsPerMetre = 1 / geo::metresPerWorldUnit(place.latitude);
  // Near roads first: most places have one within a street's width.
  for (double radius : {100.0, maxDistanceMeters}) {
    // With a limit below 100 m the first pass already uses the limit, and the loop breaks after
    // it; a 50 m limit searches 50 m once.
    radius = std::min(radius, maxDistanceMeters);
    const double r = radius * unitsPerMetre;
    std::optional<geo::WorldPoint> best;
    // Starting at r² keeps only segments within the circle of radius r, though roads are gathered
    // by the square box.
    double bestSquared = r * r;
    region.forEachRoad(geo::WorldBox{p.x - r, p.y - r, p.x + r, p.y + r}, [&](std::uint32_t id) {
      const geo::Road& road = region.roads()[id];
      if (!road.drivable()) return;
      for (std::size_t i = 0; i + 1 < road.nodes.size(); ++i) {
        const geo::WorldPoint a = region.nodes()[road.nodes[i]].world,
                              b = region.nodes()[road.nodes[i + 1]].world;
        const auto projection = location::projectOntoSegment(
            location::PlanePoint{p.x, p.y}, location::PlanePoint{a.x, a.y}, location::PlanePoint{b.x, b.y});
        // With <=, a later segment at exactly the same distance replaces the earlier one.
        if (const double d = projection.distance * projection.distance; d <= bestSquared) {
          bestSquared = d;
          best = geo::WorldPoint{a.x + projection.fraction * (b.x - a.x),
                                 a.y + projection.fraction * (b.y - a.y)};
        }
      }
    });
    if (best) return geo::toCoordinate(*best);
    // Stops after the pass that used the full limit, so the loop never repeats it.
    if (radius >= maxDistanceMeters) break;
  }
  return std::nullopt;
}

}  // namespace search
