/*
 * Routes named events with optional typed parameters to a process-wide list of sinks. The list is
 * held in one static LoggerState behind loggerMutex. configure installs a JSON-lines file sink on
 * its first call. logEvent stamps the current time and fans the event out to a snapshot of the
 * sinks. ScopedRecorder swaps the whole state out for a recorder-only state and puts it back on
 * destruction.
 */
#include "kits/analytics/analytics.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/foundation/date.h"
#include "platform/foundation/log.h"
#include "platform/foundation/paths.h"

namespace analytics {

namespace {

// The whole logger; ScopedRecorder saves and restores it as one value.
struct LoggerState {
  std::vector<std::shared_ptr<Sink>> sinks;
  // Counts every configure call, not only the first, so repeated launches can be detected.
  int configureCount = 0;
};

std::mutex loggerMutex;
// Every access must hold loggerMutex; the function-local static is created on first use.
LoggerState& state() {  // guarded by loggerMutex
  static LoggerState logger;
  return logger;
}

nlohmann::json toJson(const Parameters& parameters) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : parameters) {
    auto& slot = object[key];
    // Assigns whichever alternative the variant holds, giving a JSON string, integer,
    // floating-point number or boolean.
    std::visit([&slot](const auto& v) { slot = v; }, value);
  }
  return object;
}

}  // namespace

void Recorder::record(const Event& event) {
  std::lock_guard lock(mutex_);
  events_.push_back(event);
}

std::vector<Event> Recorder::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<std::string> Recorder::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& event : events_) names.push_back(event.name);
  return names;
}

void Recorder::clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

JsonLinesFile::JsonLinesFile(std::filesystem::path file) : file_(std::move(file)) {}

void JsonLinesFile::record(const Event& event) {
  nlohmann::json line = {{"event", event.name}};
  if (event.parameters) line["params"] = toJson(*event.parameters);
  line["time"] = event.time;
  // The text is built before taking the lock. With indent -1 it dumps on one line, which the
  // one-object-per-line format needs. Invalid UTF-8 is replaced instead of throwing.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  std::lock_guard lock(mutex_);
  std::error_code ec;
  // The error code is ignored; a missing folder shows up as the stream failure below.
  std::filesystem::create_directories(file_.parent_path(), ec);
  // One write of a whole line in append mode, so concurrent writers never interleave a line.
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  out << text;
  out.flush();
  // Only the first failure per sink is logged, so a persistent error cannot flood the log.
  if (!out && !reportedFailure_) {
    reportedFailure_ = true;
    foundation::log("Analytics: could not write " + file_.string());
  }
}

void Analytics::configure() {
  std::lock_guard lock(loggerMutex);
  LoggerState& logger = state();
  // Post-increment: only the call that sees 0 adds the sink; for example, the second call sees 1
  // and just counts to 2.
  if (logger.configureCount++ == 0)
    logger.sinks.push_back(
        std::make_shared<JsonLinesFile>(foundation::paths::homeFolder() / "analytics.jsonl"));
}

int Analytics::configureCount() {
  std::lock_guard lock(loggerMutex);
  return state().configureCount;
}

void Analytics::logEvent(std::string name, std::optional<Parameters> parameters) {
  const Event event{std::move(name), std::move(parameters),
                    foundation::Date::now().secondsSinceReferenceDate};
  // The sinks are copied under the lock and recorded outside it. This keeps the sinks alive while
  // they run, and lets a sink call back into Analytics without deadlocking on loggerMutex.
  std::vector<std::shared_ptr<Sink>> sinks;
  {
    std::lock_guard lock(loggerMutex);
    sinks = state().sinks;
  }
  for (const auto& sink : sinks) sink->record(event);
}

void Analytics::addSink(std::shared_ptr<Sink> sink) {
  std::lock_guard lock(loggerMutex);
  state().sinks.push_back(std::move(sink));
}

void Analytics::removeSink(const std::shared_ptr<Sink>& sink) {
  std::lock_guard lock(loggerMutex);
  std::erase(state().sinks, sink);
}

struct ScopedRecorder::Saved {
  LoggerState logger;
};

ScopedRecorder::ScopedRecorder()
    : recorder_(std::make_shared<Recorder>()), saved_(std::make_unique<Saved>()) {
  std::lock_guard lock(loggerMutex);
  // Installs a fresh state whose only sink is this recorder, keeping the previous state whole in
  // saved_.
  saved_->logger = std::exchange(state(), LoggerState{{recorder_}, 0});
}

ScopedRecorder::~ScopedRecorder() {
  std::lock_guard lock(loggerMutex);
  // Restores the saved state, discarding any sinks or configure calls made while the recorder was
  // active.
  state() = std::move(saved_->logger);
}

}  // namespace analytics
