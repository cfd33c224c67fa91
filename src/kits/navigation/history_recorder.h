#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "kits/navigation/navigation_events.h"
#include "platform/location/location.h"

namespace nav {

// How much history is kept. A standing phone reports once a second, about 26 MB a day, so one
// trip's file stops growing at a cap, and the oldest files go when a new trip would overfill
// the folder.
struct HistoryLimits {
  std::uintmax_t fileBytes = 5'000'000;
  std::uintmax_t folderBytes = 50'000'000;
  std::size_t folderFiles = 100;
};

// Writes each trip session as a JSON-lines file in a directory (created when needed): one line
// per location and per event. Without a directory it records nothing. Write failures, and a
// trip reaching the size cap, stop that trip's recording with one line on standard error and
// never stop navigation; a failed write leaves the file with whole lines only, and a trip that
// could write nothing leaves no file.
class HistoryRecorder {
 public:
  explicit HistoryRecorder(std::optional<std::filesystem::path> directory, HistoryLimits limits = {});
  ~HistoryRecorder();
  HistoryRecorder(const HistoryRecorder&) = delete;
  HistoryRecorder& operator=(const HistoryRecorder&) = delete;

  // Closes the current file, if any, and opens a new one, "<UTC time>-<process>-<n>-<kind>.jsonl".
  // The file is always a new one: a name taken by another trip (of this launch, an earlier one
  // or another process) is never opened, the next number is tried instead.
  void beginSession(const std::string& kind);
  void endSession();
  void recordLocation(const location::Location& raw, const location::Location& matched);
  void recordEvent(const NavigationEvent& event);

  bool isRecording() const { return file_ >= 0; }
  const std::optional<std::filesystem::path>& directory() const { return directory_; }
  // The file of the current (or last) session.
  const std::optional<std::filesystem::path>& currentFile() const { return currentFile_; }

 private:
  void write(const std::string& line);
  // Stops the trip's recording after a failed write, keeping only the whole lines written.
  void abandonAfterFailedWrite();
  // Removes the oldest recordings until one more full file fits within the limits.
  void makeRoom();

  std::optional<std::filesystem::path> directory_;
  HistoryLimits limits_;
  std::uintmax_t written_ = 0;  // bytes in the current file
  std::optional<std::filesystem::path> currentFile_;
  int file_ = -1;  // descriptor of the current trip's file
  int sequence_ = 0;
};

}  // namespace nav
