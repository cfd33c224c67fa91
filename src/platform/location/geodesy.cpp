/*
 * Measures on a spherical earth (haversine distance, initial bearing) and on a flat local plane.
 * The Coordinate projection builds a LocalPlane centred on the query point, so that point sits at
 * the plane's origin. The segment and polyline work then runs in plane units.
 */
#include "platform/location/geodesy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/location/angles.h"

namespace location {

double normalizedLongitude(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  if (degrees >= -180 && degrees < 180) return degrees;  // untouched: the round trip would round it
  // Example: 190 becomes 370, folds to 10, and minus 180 gives -170.
  return normalizedBearing(degrees + 180.0) - 180.0;
}

double distanceMeters(const Coordinate& a, const Coordinate& b) {
  const double dLat = radians(b.latitude - a.latitude);
  const double dLon = radians(b.longitude - a.longitude);
  const double s = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(radians(a.latitude)) *
                                                                 std::cos(radians(b.latitude)) *
                                                                 std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can push the root slightly above 1 for nearly antipodal points, which is outside
  // asin's domain, so it is capped.
  return 2 * kEarthRadiusMeters * std::asin(std::min(1.0, std::sqrt(s)));
}

double bearingDegrees(const Coordinate& a, const Coordinate& b) {
  const double lat1 = radians(a.latitude);
  const double lat2 = radians(b.latitude);
  const double dLon = radians(b.longitude - a.longitude);
  const double y = std::sin(dLon) * std::cos(lat2);
  const double x = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
  // atan2 returns (-180, 180] in degrees; folding it gives [0, 360), so west is 270 rather than
  // -90.
  return normalizedBearing(degrees(std::atan2(y, x)));
}

Coordinate interpolate(const Coordinate& a, const Coordinate& b, double fraction) {
  return {a.latitude + (b.latitude - a.latitude) * fraction,
          a.longitude + (b.longitude - a.longitude) * fraction};
}

LocalPlane::LocalPlane(const Coordinate& origin)
    : origin_(origin),
      metersPerDegreeLongitude_(kMetersPerDegreeLatitude * std::cos(radians(origin.latitude))) {}

PlanePoint LocalPlane::point(const Coordinate& c) const {
  return {(c.longitude - origin_.longitude) * metersPerDegreeLongitude_,
          (c.latitude - origin_.latitude) * kMetersPerDegreeLatitude};
}

Coordinate LocalPlane::coordinate(PlanePoint p) const {
  return {origin_.latitude + p.y / kMetersPerDegreeLatitude,
          origin_.longitude + p.x / metersPerDegreeLongitude_};
}

SegmentProjection projectOntoSegment(PlanePoint p, PlanePoint a, PlanePoint b) {
  const double ax = a.x - p.x, ay = a.y - p.y;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  // t is (p - a)·(b - a) / |b - a|², the fraction to the closest point on the infinite line,
  // clamped to the segment. A zero-length segment skips the division and measures to `a`.
  const double t = lengthSquared > 0 ? std::clamp(-(ax * dx + ay * dy) / lengthSquared, 0.0, 1.0) : 0.0;
  // ax + t·dx is (a + t·(b - a)) - p, the offset from `p` to the projected place.
  return {t, std::hypot(ax + t * dx, ay + t * dy)};
}

SegmentProjection projectOntoSegment(const Coordinate& p, const Coordinate& a, const Coordinate& b) {
  const LocalPlane plane(p);
  return projectOntoSegment(PlanePoint{}, plane.point(a), plane.point(b));
}

double distanceToPolyline(PlanePoint p, std::span<const PlanePoint> line) {
  // A single point is measured as a segment from it to itself. An empty line skips the loop below
  // and returns infinity.
  if (line.size() == 1) return projectOntoSegment(p, line[0], line[0]).distance;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < line.size(); ++i)
    best = std::min(best, projectOntoSegment(p, line[i - 1], line[i]).distance);
  return best;
}

}  // namespace location
