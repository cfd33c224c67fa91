#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/location/angles.h"
#include "platform/location/coordinate.h"

namespace geo {

// A point in Web Mercator world space: the whole world is the unit square, x grows east from
// longitude -180 and y grows south from latitude +85.05. Screen pixels at zoom z are these values
// times the world size in points (512 * 2^z), so one projection serves index, map and hit tests.
struct WorldPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const WorldPoint&, const WorldPoint&) = default;
};

// An axis-aligned box in world space; empty (min > max) until something is added.
struct WorldBox {
  double minX = 1e300;
  double minY = 1e300;
  double maxX = -1e300;
  double maxY = -1e300;

  static WorldBox around(WorldPoint a, WorldPoint b) {
    WorldBox box;
    box.add(a);
    box.add(b);
    return box;
  }
  bool isEmpty() const { return minX > maxX || minY > maxY; }
  void add(WorldPoint p) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  void add(const WorldBox& o) {
    if (o.isEmpty()) return;
    add(WorldPoint{o.minX, o.minY});
    add(WorldPoint{o.maxX, o.maxY});
  }
  bool intersects(const WorldBox& o) const {
    return !isEmpty() && !o.isEmpty() && minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
  }
  bool contains(WorldPoint p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
  WorldPoint center() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
  friend bool operator==(const WorldBox&, const WorldBox&) = default;
};

// Web Mercator stops where the map becomes square.
inline constexpr double kMaxMercatorLatitude = 85.051128779806604;

inline WorldPoint toWorld(location::Coordinate c) {
  const double lat = std::clamp(c.latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
  const double sinLat = std::sin(location::radians(lat));
  return {(c.longitude + 180.0) / 360.0,
          0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * std::numbers::pi)};
}

inline location::Coordinate toCoordinate(WorldPoint p) {
  const double n = std::numbers::pi * (1 - 2 * p.y);
  return {location::degrees(std::atan(std::sinh(n))), p.x * 360.0 - 180.0};
}

// Web Mercator maps the earth as a sphere of the equatorial radius, not the mean one of distances.
inline constexpr double kMercatorEarthRadiusMeters = 6378137.0;

// Metres on the ground per world unit at a latitude (world circumference scaled by cos(lat)).
inline double metresPerWorldUnit(double latitude) {
  return 2 * std::numbers::pi * kMercatorEarthRadiusMeters * std::cos(location::radians(latitude));
}

}  // namespace geo
