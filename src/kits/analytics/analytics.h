#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace analytics {

using ParameterValue = std::variant<std::string, std::int64_t, double, bool>;
using Parameters = std::map<std::string, ParameterValue>;

// One logged event. "No parameters" (nullopt) and "an empty map" are kept apart.
struct Event {
  std::string name;
  std::optional<Parameters> parameters;
  double time = 0;  // seconds since 2001-01-01 UTC (foundation::Date)
  friend bool operator==(const Event&, const Event&) = default;
};

// Somewhere events go.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void record(const Event& event) = 0;
};

// Keeps events in memory, in order (tests).
class Recorder final : public Sink {
 public:
  void record(const Event& event) override;
  std::vector<Event> events() const;
  std::vector<std::string> names() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

// Appends one JSON object per line: {"event": name, "params": {...}, "time": seconds};
// "params" is left out for an event without parameters. Write failures are logged once.
class JsonLinesFile final : public Sink {
 public:
  explicit JsonLinesFile(std::filesystem::path file);
  void record(const Event& event) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::mutex mutex_;
  bool reportedFailure_ = false;
};

// The process-wide event logger.
class Analytics {
 public:
  // The one-time configuration at launch: installs the app's "analytics.jsonl" sink in the
  // home folder. Later calls only count.
  static void configure();
  static int configureCount();

  // Sends one event to every installed sink.
  static void logEvent(std::string name, std::optional<Parameters> parameters = std::nullopt);

  static void addSink(std::shared_ptr<Sink> sink);
  static void removeSink(const std::shared_ptr<Sink>& sink);
};

// While alive, the logger starts afresh (no sinks, configure count 0) with this recorder as
// its one sink; destruction restores the previous logger state. Nests.
class ScopedRecorder {
 public:
  ScopedRecorder();
  ~ScopedRecorder();
  ScopedRecorder(const ScopedRecorder&) = delete;
  ScopedRecorder& operator=(const ScopedRecorder&) = delete;

  const Recorder& recorder() const { return *recorder_; }
  std::vector<Event> events() const { return recorder_->events(); }
  std::vector<std::string> names() const { return recorder_->names(); }
  void clear() { recorder_->clear(); }

 private:
  std::shared_ptr<Recorder> recorder_;
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace analytics
