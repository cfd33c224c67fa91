/*
 * Keeps one process-wide last fix in a function-local static. Recording overwrites it, and reading
 * returns a copy, empty before the first record.
 */
#include "platform/location/location_manager.h"

namespace location {
namespace {

std::optional<Location>& lastFix() {
  static std::optional<Location> fix;
  return fix;
}

}  // namespace

std::optional<Location> lastKnownLocation() {
  return lastFix();
}

void recordLastKnownLocation(const Location& fix) {
  lastFix() = fix;
}

}  // namespace location
