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

// A location manager that is configured but never started: it only carries the settings and
// the last known fix, which its owner (or a test) sets.
struct LocationManager {
  double desiredAccuracy = accuracy::hundredMeters;
  double distanceFilter = -1;  // metres; negative: every change is reported
  ActivityType activityType = ActivityType::other;
  std::optional<Location> location;
};

}  // namespace location
