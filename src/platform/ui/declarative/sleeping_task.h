#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace ui::declarative {

// Scheduling hint of a view's task. There is one main queue, so it is only recorded.
enum class TaskPriority { background, utility, userInitiated, high };

// A view's task that sleeps on the main queue's clock and then continues on the main queue.
// Cancelling it (or dropping the handle) cuts the sleep short: the continuation then runs on the
// next turn with `cancelled` true, as an awaited sleep ends when its task is cancelled.
// The continuation runs exactly once. Move-only.
class SleepingTask {
 public:
  using Continuation = std::function<void(bool cancelled)>;

  SleepingTask() = default;
  [[nodiscard]] static SleepingTask start(std::chrono::nanoseconds duration, TaskPriority priority,
                                          Continuation continuation);

  ~SleepingTask() { cancel(); }
  SleepingTask(SleepingTask&&) noexcept = default;
  SleepingTask& operator=(SleepingTask&& other) noexcept;
  SleepingTask(const SleepingTask&) = delete;
  SleepingTask& operator=(const SleepingTask&) = delete;

  void cancel();
  // True once the continuation has been scheduled to run (or has run).
  bool isFinished() const;
  bool isCancelled() const;
  TaskPriority priority() const;

 private:
  struct State;
  explicit SleepingTask(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace ui::declarative
