#pragma once

// A handful of places around the Monaco harbour written as an OpenStreetMap file and read back
// through the region loader, so the index sees what a real extract gives it.

#include <memory>

#include "kits/geo/region.h"
#include "platform/location/coordinate.h"

namespace searchtest {

inline constexpr location::Coordinate kPort{43.7350, 7.4230};
inline constexpr location::Coordinate kRocher{43.7310, 7.4200};
// Where the private service road passes the museum.
inline constexpr location::Coordinate kMuseumDriveway{43.7306, 7.4250};

std::shared_ptr<const geo::Region> fixtureRegion();

}  // namespace searchtest
