#pragma once

#include "platform/location/coordinate.h"

namespace location {

// One position fix. Negative accuracy, speed or course mark that value as unknown.
struct Location {
  Coordinate coordinate;
  double altitude = 0;            // metres above sea level
  double horizontalAccuracy = 0;  // metres; negative: the fix is invalid
  double speed = -1;              // metres per second; negative: unknown
  double course = -1;             // degrees clockwise from north; negative: unknown
  double timestamp = 0;           // seconds on the main queue's clock

  Location() = default;
  // A fix at a coordinate with neither speed nor course.
  Location(double latitude, double longitude) : coordinate{latitude, longitude} {}
  explicit Location(Coordinate c) : coordinate(c) {}

  bool isValid() const { return horizontalAccuracy >= 0; }
  bool hasSpeed() const { return speed >= 0; }
  bool hasCourse() const { return course >= 0; }

  // Great-circle distance to another fix, in metres.
  double distanceFrom(const Location& other) const;
};

}  // namespace location
