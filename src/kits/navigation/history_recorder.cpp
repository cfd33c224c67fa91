/*
 * Writes navigation history as one JSON-lines file per trip session in an optional directory.
 * beginSession closes any open file, prunes old recordings with makeRoom, and creates a new
 * uniquely named file. recordLocation and recordEvent then serialise one object each and pass it
 * to write. The descriptor file_ is the shared state: -1 means not recording, and ending the
 * session, the size cap and a failed write all reset it, so later records are dropped until the
 * next beginSession. written_ counts the bytes of whole lines; it drives both the size cap and the
 * truncation after a failure.
 */
#include "kits/navigation/history_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <tuple>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/foundation/main_queue.h"

namespace nav {
namespace {

// The same six fields are written for the raw fix and the matched fix.
nlohmann::json describe(const location::Location& fix) {
  return {{"latitude", fix.coordinate.latitude},
          {"longitude", fix.coordinate.longitude},
          {"altitude", fix.altitude},
          {"horizontalAccuracy", fix.horizontalAccuracy},
          {"speed", fix.speed},
          {"course", fix.course}};
}

}  // namespace

HistoryRecorder::HistoryRecorder(std::optional<std::filesystem::path> directory, HistoryLimits limits)
    : directory_(std::move(directory)), limits_(limits) {}

void HistoryRecorder::makeRoom() {
  namespace fs = std::filesystem;
  struct Recording {
    fs::file_time_type written;
    fs::path path;
    std::uintmax_t bytes;
  };
  std::vector<Recording> recordings;
  std::uintmax_t total = 0;
  std::error_code error;
  // If the directory cannot be listed, the iteration sees no entries and nothing is removed.
  for (const auto& entry : fs::directory_iterator(*directory_, error)) {
    // Only regular ".jsonl" files count, so other files in the folder neither use the budget nor
    // get deleted. Files whose size or write time cannot be read are skipped the same way.
    if (entry.path().extension() != ".jsonl" || !entry.is_regular_file(error)) continue;
    std::error_code sizeError, timeError;
    const auto bytes = entry.file_size(sizeError);
    const auto written = entry.last_write_time(timeError);
    if (sizeError || timeError) continue;
    recordings.push_back({written, entry.path(), bytes});
    total += bytes;
  }
  // Oldest first; equal write times are ordered by path, so the order of removal is fixed.
  std::sort(recordings.begin(), recordings.end(), [](const Recording& a, const Recording& b) {
    return std::tie(a.written, a.path) < std::tie(b.written, b.path);
  });
  // Room is left for one more full file. Example: with the defaults of 50 MB and 5 MB, old files
  // must total at most 45 MB and number at most 99. If folderBytes is not above fileBytes, every
  // recording goes.
  const std::uintmax_t roomForBytes =
      limits_.folderBytes > limits_.fileBytes ? limits_.folderBytes - limits_.fileBytes : 0;
  const std::size_t roomForFiles = limits_.folderFiles > 0 ? limits_.folderFiles - 1 : 0;
  std::size_t count = recordings.size();
  // A removal that fails leaves count and total unchanged, and the loop moves on to the next
  // oldest file.
  for (const auto& oldest : recordings) {
    if (count <= roomForFiles && total <= roomForBytes) break;
    if (fs::remove(oldest.path, error)) {
      --count;
      total -= oldest.bytes;
    }
  }
}

HistoryRecorder::~HistoryRecorder() {
  endSession();
}

void HistoryRecorder::beginSession(const std::string& kind) {
  endSession();
  if (!directory_) return;
  std::error_code error;
  std::filesystem::create_directories(*directory_, error);
  if (error) {
    std::cerr << "History recording disabled: cannot create " << directory_->string() << ": "
              << error.message() << "\n";
    return;
  }
  makeRoom();
  // sequence_ persists across the sessions of this recorder, so numbers keep rising under one
  // prefix.
  const std::string prefix = foundation::utcWallClockStamp() + "-" + std::to_string(::getpid()) + "-";
  constexpr int kAttempts = 1000;
  std::filesystem::path path;
  // O_EXCL makes open fail with EEXIST when the name is taken, and the next number is tried. Any
  // other error ends the attempts at once.
  for (int attempt = 0; attempt < kAttempts && file_ < 0; ++attempt) {
    path = *directory_ / (prefix + std::to_string(++sequence_) + "-" + kind + ".jsonl");
    file_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file_ < 0 && errno != EEXIST) break;
  }
  // errno here still holds the result of the last open.
  if (file_ < 0) {
    std::cerr << "History recording disabled: cannot write " << path.string() << ": " << std::strerror(errno)
              << "\n";
    return;
  }
  // currentFile_ changes only after a successful open, so after a failure it still names the
  // previous session's file.
  currentFile_ = path;
  written_ = 0;
  write(
      nlohmann::json{{"type", "session"}, {"kind", kind}, {"timestamp", foundation::MainQueue::main().now()}}
          .dump());
}

void HistoryRecorder::endSession() {
  if (file_ >= 0) ::close(file_);
  file_ = -1;
}

void HistoryRecorder::recordLocation(const location::Location& raw, const location::Location& matched) {
  write(nlohmann::json{{"type", "location"},
                       {"timestamp", raw.timestamp},
                       {"raw", describe(raw)},
                       {"matched", describe(matched)}}
            .dump());
}

void HistoryRecorder::recordEvent(const NavigationEvent& event) {
  nlohmann::json attributes = nlohmann::json::object();
  for (const auto& [name, value] : event.attributes)
    std::visit([&attributes, &name](const auto& v) { attributes[name] = v; }, value);
  write(nlohmann::json{
      {"type", "event"}, {"timestamp", event.timestamp}, {"name", event.name}, {"attributes", attributes}}
            .dump());
}

void HistoryRecorder::write(const std::string& line) {
  if (file_ < 0) return;
  const std::string text = line + '\n';
  // A line that would pass the cap is not written at all and ends the session, so a file never
  // exceeds fileBytes. Example: at 4,999,950 bytes, a 60-byte line stops the recording.
  if (written_ + text.size() > limits_.fileBytes) {
    std::cerr << "History recording stopped: " << currentFile_->string() << " reached "
              << limits_.fileBytes / 1'000'000.0 << " MB\n";
    endSession();
    return;
  }
  // The loop resumes after partial writes and retries after EINTR.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(file_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write is reported as ENOSPC, because errno is not set for it.
    if (n <= 0) {
      std::cerr << "History recording stopped: write to " << currentFile_->string()
                << " failed: " << std::strerror(n < 0 ? errno : ENOSPC) << "\n";
      abandonAfterFailedWrite();
      return;
    }
    done += static_cast<std::size_t>(n);
  }
  // Counted only after the whole line is in the file, so written_ always ends on a line boundary.
  written_ += text.size();
}

void HistoryRecorder::abandonAfterFailedWrite() {
  // A torn last line would make the whole file unreadable as JSON lines; an empty file is no
  // recording at all.
  if (written_ == 0) {
    ::unlink(currentFile_->c_str());
  } else if (::ftruncate(file_, static_cast<off_t>(written_)) != 0) {
    // Even if the cut fails, the session still ends below.
    std::cerr << "History recording: could not cut " << currentFile_->string() << " back to whole lines\n";
  }
  endSession();
}

}  // namespace nav
