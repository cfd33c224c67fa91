#pragma once

#include <numbers>
#include <string_view>

namespace location {

// Conversions between the degrees the app speaks and the radians of the maths library.
constexpr double radians(double degrees) {
  return degrees * (std::numbers::pi / 180.0);
}
constexpr double degrees(double radians) {
  return radians * (180.0 / std::numbers::pi);
}

// A bearing folded into [0, 360), degrees clockwise from north. NaN and infinities have no
// direction; they read as 0 (north), so a caller that looks a bearing up in a table always lands
// inside it.
double normalizedBearing(double degrees);

// The turn from bearing `from` to bearing `to` the short way round, in [-180, 180): positive
// clockwise (to the right); turning right round reads as -180. Without a direction on either side
// (NaN, infinity) there is no turn: 0.
double signedTurnDegrees(double from, double to);

// The eight points of the compass, clockwise from north.
enum class CompassPoint { north, northEast, east, southEast, south, southWest, west, northWest };

// The point nearest a bearing: each covers 45 degrees centred on it, a boundary belonging to the
// point clockwise of it (22.5 is north-east). Bearings are normalised first, so -30 is north-west
// and NaN is north.
CompassPoint compassPoint(double bearing);
// "N", "NE", "E", ...
std::string_view abbreviation(CompassPoint point);
// "north", "northeast", "east", ...: lower-case English words, also the keys of localised names.
std::string_view name(CompassPoint point);

}  // namespace location
