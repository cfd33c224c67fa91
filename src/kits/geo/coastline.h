#pragma once

#include <cstdint>
#include <vector>

#include "kits/geo/mercator.h"
#include "kits/geo/region.h"

namespace geo {

// One `natural=coastline` way: land lies on its left.
struct CoastlineWay {
  std::int64_t firstNode = 0;
  std::int64_t lastNode = 0;
  std::vector<WorldPoint> points;
};

// Joins coastline ways that share end nodes into the longest possible lines.
std::vector<CoastlineWay> joinCoastlines(std::vector<CoastlineWay> ways);

// The sea inside `extent`: open coastlines are closed along the extent's edges on their sea side
// (the right), and closed rings (islands) become holes. No coastline gives no sea.
std::vector<Polygon> seaPolygons(const std::vector<CoastlineWay>& joined, const WorldBox& extent);

}  // namespace geo
