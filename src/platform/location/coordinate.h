#pragma once

namespace location {

// A position on the WGS 84 ellipsoid in degrees: latitude north positive, longitude east positive.
struct Coordinate {
  double latitude = 0;
  double longitude = 0;
  friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

}  // namespace location
