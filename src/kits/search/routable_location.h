#pragma once

#include <optional>

#include "kits/geo/region.h"
#include "platform/location/coordinate.h"

namespace search {

// Where a car reaching `place` stops: the nearest point of a road cars may use (even only to
// reach places on it), at most `maxDistanceMeters` away; none when no such road is that close.
std::optional<location::Coordinate> nearestCarRoadPoint(const geo::Region& region, location::Coordinate place,
                                                        double maxDistanceMeters = 1000);

}  // namespace search
