#include "platform/location/geodesy.h"

#include <cmath>
#include <numbers>

namespace location {
namespace {
constexpr double kRadians = std::numbers::pi / 180.0;
}

double distanceMeters(const Coordinate& a, const Coordinate& b) {
  const double dLat = (b.latitude - a.latitude) * kRadians;
  const double dLon = (b.longitude - a.longitude) * kRadians;
  const double s = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(a.latitude * kRadians) * std::cos(b.latitude * kRadians) *
                       std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadiusMeters * std::asin(std::min(1.0, std::sqrt(s)));
}

double bearingDegrees(const Coordinate& a, const Coordinate& b) {
  const double lat1 = a.latitude * kRadians;
  const double lat2 = b.latitude * kRadians;
  const double dLon = (b.longitude - a.longitude) * kRadians;
  const double y = std::sin(dLon) * std::cos(lat2);
  const double x = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
  const double degrees = std::atan2(y, x) / kRadians;
  return std::fmod(degrees + 360.0, 360.0);
}

Coordinate interpolate(const Coordinate& a, const Coordinate& b, double fraction) {
  return {a.latitude + (b.latitude - a.latitude) * fraction,
          a.longitude + (b.longitude - a.longitude) * fraction};
}

}  // namespace location
