/*
 * Measures the great-circle distance between two fixes from their coordinates only, leaving
 * altitude out.
 */
#include "platform/location/location.h"

#include "platform/location/geodesy.h"

namespace location {

double Location::distanceFrom(const Location& other) const {
  return distanceMeters(coordinate, other.coordinate);
}

}  // namespace location
