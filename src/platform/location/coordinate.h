#pragma once

namespace location {

// A point on the earth in degrees (WGS 84).
struct Coordinate {
  double latitude = 0;
  double longitude = 0;

  friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

}  // namespace location
