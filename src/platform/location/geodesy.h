#pragma once

#include <numbers>
#include <span>

#include "platform/location/coordinate.h"

namespace location {

// Mean earth radius used for every distance in the app, in metres.
inline constexpr double kEarthRadiusMeters = 6371008.8;
// Metres along a meridian per degree of latitude on that sphere.
inline constexpr double kMetersPerDegreeLatitude = kEarthRadiusMeters * std::numbers::pi / 180.0;

// A longitude folded into [-180, 180); without a value (NaN, infinity) the prime meridian, 0.
double normalizedLongitude(double degrees);
// Great-circle distance in metres.
double distanceMeters(const Coordinate& a, const Coordinate& b);
// Initial bearing from `a` towards `b`, degrees clockwise from north in [0, 360).
double bearingDegrees(const Coordinate& a, const Coordinate& b);
// The point `fraction` of the way from `a` to `b` (linear in degrees; fine at street scale).
Coordinate interpolate(const Coordinate& a, const Coordinate& b, double fraction);

// A point on a flat plane: x grows east, y north. In metres on a LocalPlane; any other planar
// units (screen points) work with the projection below as long as both axes share them.
struct PlanePoint {
  double x = 0;
  double y = 0;
};

// The earth taken as flat around an origin, in metres east and north of it: exact enough at street
// scale, where snapping and route matching work.
class LocalPlane {
 public:
  explicit LocalPlane(const Coordinate& origin);
  PlanePoint point(const Coordinate& c) const;
  Coordinate coordinate(PlanePoint p) const;

 private:
  Coordinate origin_;
  double metersPerDegreeLongitude_;
};

// Where a point falls on a segment: the fraction of the way from its start (clamped to the
// segment; 0 for a segment of no length) and the distance to that place.
struct SegmentProjection {
  double fraction = 0;
  double distance = 0;
};

// Projection of `p` onto segment `a`-`b` on a plane, distance in the plane's units.
SegmentProjection projectOntoSegment(PlanePoint p, PlanePoint a, PlanePoint b);
// Projection of `p` onto segment `a`-`b` on the earth, flat in metres around `p`.
SegmentProjection projectOntoSegment(const Coordinate& p, const Coordinate& a, const Coordinate& b);
// Distance from `p` to the nearest point of the polyline through `line` (a single point counts);
// infinite for an empty line.
double distanceToPolyline(PlanePoint p, std::span<const PlanePoint> line);

}  // namespace location
