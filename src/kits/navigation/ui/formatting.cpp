/*
 * Turns durations, travel-time differences and distances into short display strings. The delta and
 * its caption use the same whole-minute rounding, so a delta that reads "same time" gets no
 * caption.
 */
#include "kits/navigation/ui/formatting.h"

#include <cmath>
#include <cstdio>

#include "kits/navigation/localization.h"

namespace nav {

std::string formatDuration(double seconds) {
  seconds = std::max(0.0, seconds);
  if (seconds < 60) return std::to_string(static_cast<long>(std::lround(seconds))) + " s";
  // From one minute up, the value is rounded to whole minutes: 3900 s gives 65, shown as "1 h 5
  // min", and 7200 s gives "2 h".
  const long minutes = std::lround(seconds / 60);
  if (minutes < 60) return std::to_string(minutes) + " min";
  const long hours = minutes / 60;
  const long rest = minutes % 60;
  return std::to_string(hours) + " h" + (rest ? " " + std::to_string(rest) + " min" : "");
}

std::string formatDurationDelta(double seconds) {
  // Rounded to the nearest minute, so 90 s reads "+2 min" and -29 s reads "same time".
  const long minutes = std::lround(seconds / 60);
  if (minutes == 0) return localizedText("nav_delta_same_time", "same time");
  return (minutes > 0 ? "+" : "-") + std::to_string(std::labs(minutes)) + " min";
}

std::string formatDurationDeltaCaption(double seconds) {
  // "same time" needs no caption: it is neither slower nor faster.
  if (std::lround(seconds / 60) == 0) return {};
  return seconds > 0 ? localizedText("nav_delta_slower", "slower")
                     : localizedText("nav_delta_faster", "faster");
}

std::pair<std::string, std::string> formatDistanceParts(double metres) {
  metres = std::max(0.0, metres);
  // Rounded to 10 m, like a dashboard; 5 m steps below 100 m.
  const double step = metres < 100 ? 5 : 10;
  // 83 m becomes 85 m and 994 m becomes 990 m; 996 m rounds to 1000 and goes on to kilometres.
  const long rounded = std::lround(metres / step) * static_cast<long>(step);
  if (rounded < 1000) return {std::to_string(rounded), "m"};
  const double km = metres / 1000;
  // Below 9.95 km one decimal is kept, so 996 m reads "1.0 km"; from there the whole number is
  // used, so 9.96 km reads "10 km".
  if (km < 9.95) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", km);
    return {text, "km"};
  }
  return {std::to_string(std::lround(km)), "km"};
}

std::string formatDistance(double metres) {
  auto [value, unit] = formatDistanceParts(metres);
  return value + " " + unit;
}

}  // namespace nav
