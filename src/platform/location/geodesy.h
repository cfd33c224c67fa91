#pragma once

#include "platform/location/coordinate.h"

namespace location {

// Mean earth radius used for every distance in the app, in metres.
inline constexpr double kEarthRadiusMeters = 6371008.8;

// Great-circle distance in metres.
double distanceMeters(const Coordinate& a, const Coordinate& b);
// Initial bearing from `a` towards `b`, degrees clockwise from north in [0, 360).
double bearingDegrees(const Coordinate& a, const Coordinate& b);
// The point `fraction` of the way from `a` to `b` (linear in degrees; fine at street scale).
Coordinate interpolate(const Coordinate& a, const Coordinate& b, double fraction);

}  // namespace location
