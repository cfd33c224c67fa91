#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "kits/navigation/navigation_events.h"
#include "platform/location/location.h"

namespace nav {

// Writes each trip session as a JSON-lines file in a directory (created when needed): one line
// per location and per event. Without a directory it records nothing. Write failures are
// reported on standard error and never stop navigation.
class HistoryRecorder {
 public:
  explicit HistoryRecorder(std::optional<std::filesystem::path> directory);

  // Closes the current file, if any, and opens a new one named after the time and `kind`.
  void beginSession(const std::string& kind);
  void endSession();
  void recordLocation(const location::Location& raw, const location::Location& matched);
  void recordEvent(const NavigationEvent& event);

  bool isRecording() const { return file_.is_open(); }
  const std::optional<std::filesystem::path>& directory() const { return directory_; }
  // The file of the current (or last) session.
  const std::optional<std::filesystem::path>& currentFile() const { return currentFile_; }

 private:
  void write(const nlohmann::json& line);

  std::optional<std::filesystem::path> directory_;
  std::optional<std::filesystem::path> currentFile_;
  std::ofstream file_;
  int sequence_ = 0;
};

}  // namespace nav
