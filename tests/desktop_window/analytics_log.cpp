/*
 * Reads a JSON-lines analytics file that another process is writing. find scans the whole file
 * from the start on every call and counts matching events; waitForEvent repeats that every 50 ms
 * until its deadline; waitUntilAfter turns an event's time into wall-clock time and sleeps until
 * then.
 */
#include "desktop_window/analytics_log.h"

#include <fstream>
#include <thread>

namespace desktop {

namespace {

// Event times count seconds from 2001-01-01 UTC, the platform's reference date.
constexpr double kReferenceDateInUnixSeconds = 978307200;

}  // namespace

std::optional<nlohmann::json> AnalyticsLog::find(const std::string& name, int count) const {
  std::ifstream in(file_);
  std::string line;
  int seen = 0;
  while (std::getline(in, line)) {
    // A line still being written is skipped; it is whole at the next look.
    const auto event = nlohmann::json::parse(line, nullptr, false);
    // Only matching events are counted, so count 2 returns the second event of that name.
    if (event.is_object() && event.value("event", "") == name && ++seen == count) return event;
  }
  return std::nullopt;
}

std::optional<nlohmann::json> AnalyticsLog::waitForEvent(const std::string& name, int count,
                                                         std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (auto event = find(name, count)) return event;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void AnalyticsLog::waitUntilAfter(const nlohmann::json& event, double seconds) {
  // Event time counts from the reference date, so 0 maps to Unix second 978307200; an event
  // without a time is treated as 0.
  const double unixSeconds = event.value("time", 0.0) + kReferenceDateInUnixSeconds + seconds;
  std::this_thread::sleep_until(
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(unixSeconds))));
}

}  // namespace desktop
