#include "kits/navigation/history_recorder.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "platform/foundation/main_queue.h"

namespace nav {
namespace {

nlohmann::json describe(const location::Location& fix) {
  return {{"latitude", fix.coordinate.latitude},
          {"longitude", fix.coordinate.longitude},
          {"altitude", fix.altitude},
          {"horizontalAccuracy", fix.horizontalAccuracy},
          {"speed", fix.speed},
          {"course", fix.course}};
}

std::string wallClockStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace

HistoryRecorder::HistoryRecorder(std::optional<std::filesystem::path> directory)
    : directory_(std::move(directory)) {}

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
  const auto path =
      *directory_ / (wallClockStamp() + "-" + std::to_string(++sequence_) + "-" + kind + ".jsonl");
  file_.open(path, std::ios::out | std::ios::trunc);
  if (!file_) {
    std::cerr << "History recording disabled: cannot write " << path.string() << "\n";
    return;
  }
  currentFile_ = path;
  write({{"type", "session"}, {"kind", kind}, {"timestamp", foundation::MainQueue::main().now()}});
}

void HistoryRecorder::endSession() {
  if (file_.is_open()) file_.close();
}

void HistoryRecorder::recordLocation(const location::Location& raw, const location::Location& matched) {
  write({{"type", "location"},
         {"timestamp", raw.timestamp},
         {"raw", describe(raw)},
         {"matched", describe(matched)}});
}

void HistoryRecorder::recordEvent(const NavigationEvent& event) {
  write({{"type", "event"},
         {"timestamp", event.timestamp},
         {"name", event.name},
         {"attributes", event.attributes}});
}

void HistoryRecorder::write(const nlohmann::json& line) {
  if (!file_.is_open()) return;
  file_ << line.dump() << '\n';
  file_.flush();
  if (!file_) {
    std::cerr << "History recording stopped: write to " << currentFile_->string() << " failed\n";
    file_.close();
  }
}

}  // namespace nav
