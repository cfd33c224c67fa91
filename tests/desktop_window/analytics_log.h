#pragma once

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace desktop {

// The program's analytics log read while it runs: each event says the program has handled the
// input that led to it, and when by its own clock.
class AnalyticsLog {
 public:
  explicit AnalyticsLog(std::filesystem::path file) : file_(std::move(file)) {}

  // The `count`-th event of this name (1 the first) once it is logged; empty when it was not in
  // time.
  std::optional<nlohmann::json> waitForEvent(const std::string& name, int count, std::chrono::seconds limit);

  // Waits until the program's clock has passed `seconds` after an event's time: an animation the
  // event started has then ended for every frame the program draws and every input it reads.
  static void waitUntilAfter(const nlohmann::json& event, double seconds);

 private:
  std::optional<nlohmann::json> find(const std::string& name, int count) const;
  std::filesystem::path file_;
};

}  // namespace desktop
