/*
 * Folds angles into fixed ranges and names compass points. compassPoint depends on
 * normalizedBearing to keep its sector index small, and both name tables are indexed by the enum's
 * value.
 */
#include "platform/location/angles.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace location {
namespace {

// Both tables follow the declaration order of CompassPoint, so reordering either one mislabels
// every point.
constexpr std::array<std::string_view, 8> kAbbreviations = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
constexpr std::array<std::string_view, 8> kNames = {"north", "northeast", "east", "southeast",
                                                    "south", "southwest", "west", "northwest"};

}  // namespace

double normalizedBearing(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  // fmod keeps the sign of its first argument: -30 gives -30, which the next line moves to 330.
  double folded = std::fmod(degrees, 360.0);
  if (folded < 0) folded += 360.0;
  return folded < 360.0 ? folded : 0;  // a tiny negative remainder can round up to 360
}

double signedTurnDegrees(double from, double to) {
  if (!std::isfinite(from) || !std::isfinite(to)) return 0;
  // Shifting by 180 before folding puts the result in [-180, 180). For example, from 350 to 10: 10
  // - 350 + 180 = -160, folded to 200, minus 180 gives 20, a right turn.
  return normalizedBearing(to - from + 180.0) - 180.0;
}

CompassPoint compassPoint(double bearing) {
  // Adding 22.5 moves each boundary to halfway between points. For 350: 372.5 / 45 truncates to 8,
  // and 8 % 8 is north.
  const auto sector = static_cast<std::size_t>((normalizedBearing(bearing) + 22.5) / 45.0);
  return static_cast<CompassPoint>(sector % 8);
}

std::string_view abbreviation(CompassPoint point) {
  return kAbbreviations[static_cast<std::size_t>(point)];
}

std::string_view name(CompassPoint point) {
  return kNames[static_cast<std::size_t>(point)];
}

}  // namespace location
