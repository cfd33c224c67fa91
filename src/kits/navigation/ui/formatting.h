#pragma once

#include <string>
#include <utility>

namespace nav {

// "45 s", "12 min", "1 h 5 min".
std::string formatDuration(double seconds);
// A travel-time difference: "+3 min", "-2 min"; under half a minute "same time".
std::string formatDurationDelta(double seconds);
// The word under such a difference: "slower" or "faster"; nothing for "same time".
std::string formatDurationDeltaCaption(double seconds);
// The value and unit of a distance, apart: ("80", "m"), ("850", "m"), ("4.2", "km"), ("12", "km").
std::pair<std::string, std::string> formatDistanceParts(double metres);
// Value and unit joined by a space.
std::string formatDistance(double metres);

}  // namespace nav
