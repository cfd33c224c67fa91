#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "kits/navigation/route.h"

namespace nav {

// A run of consecutive vertices of a route that lie away from every other route.
struct RouteStretch {
  std::size_t first = 0;
  std::size_t last = 0;
};

// The runs of `route` farther than `toleranceMeters` from all of `others`, in route order.
std::vector<RouteStretch> stretchesApart(const Route& route, const std::vector<const Route*>& others,
                                         double toleranceMeters = 8);
// The middle (by distance) of the longest run apart; none when the route runs along the others.
std::optional<location::Coordinate> middleOfLongestStretch(const Route& route,
                                                           const std::vector<RouteStretch>& runs);
// Where the route leaves the others: the vertex before its first run apart.
std::optional<location::Coordinate> branchPoint(const Route& route, const std::vector<RouteStretch>& runs);

}  // namespace nav
