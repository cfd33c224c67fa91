#pragma once

#include <optional>

#include "platform/location/location.h"

namespace location {

// Desired accuracies, in metres.
namespace accuracy {
inline constexpr double hundredMeters = 100;
inline constexpr double threeKilometers = 3000;
}  // namespace accuracy

enum class ActivityType { other, automotiveNavigation };

// The device's most recent fix, none before the first. The system keeps it for every location
// manager, started or not; whoever receives the device's fixes records them. Main thread.
std::optional<Location> lastKnownLocation();
void recordLastKnownLocation(const Location& fix);

// A location manager that is configured but never started: it carries the settings and reads
// the device's last known fix.
struct LocationManager {
  double desiredAccuracy = accuracy::hundredMeters;
  double distanceFilter = -1;  // metres; negative: every change is reported
  ActivityType activityType = ActivityType::other;
  std::optional<Location> location() const { return lastKnownLocation(); }
};

}  // namespace location
