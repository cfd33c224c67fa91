#pragma once

#include <filesystem>
#include <optional>

namespace nav {

// History recording: when a directory is given, each trip session writes its locations and
// events there. Unconfigured by default.
struct HistoryRecordingConfig {
  std::filesystem::path directory;
};

// The provider's configuration; every member not given keeps the kit's default.
struct CoreConfig {
  std::optional<HistoryRecordingConfig> historyRecording;
};

// The one navigation provider of the app: location stream, routing and trip session.
class NavigationProvider {
 public:
  explicit NavigationProvider(CoreConfig config);

  const CoreConfig& config() const { return config_; }

 private:
  CoreConfig config_;
};

}  // namespace nav
