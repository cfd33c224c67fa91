/*
 * Runs a continuation once, either after a delay on the main queue or earlier with cancelled true.
 * The handle and every scheduled closure share the same State. Whichever of the timer and cancel
 * reaches it first sets finished, and the other then does nothing.
 */
#include "platform/ui/declarative/sleeping_task.h"

#include "platform/foundation/main_queue.h"

namespace ui::declarative {

struct SleepingTask::State {
  TaskPriority priority = TaskPriority::userInitiated;
  Continuation continuation;
  foundation::TaskId wake = 0;
  bool finished = false;
  bool cancelled = false;
};

SleepingTask SleepingTask::start(std::chrono::nanoseconds duration, TaskPriority priority,
                                 Continuation continuation) {
  auto state = std::make_shared<State>();
  state->priority = priority;
  state->continuation = std::move(continuation);
  const double seconds = std::chrono::duration<double>(duration).count();
  state->wake = foundation::MainQueue::main().asyncAfter(seconds, [state] {
    // Skips the wake if cancel already ran but the queue's cancel did not stop this closure.
    if (state->finished) return;
    state->finished = true;
    // Moving the continuation out empties the stored copy, so it cannot run twice and its captures
    // are released.
    if (auto continuation = std::move(state->continuation)) continuation(false);
  });
  return SleepingTask(std::move(state));
}

SleepingTask& SleepingTask::operator=(SleepingTask&& other) noexcept {
  if (this != &other) {
    // The task being replaced is cancelled first, so its continuation still runs, with cancelled
    // true, instead of being dropped.
    cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

void SleepingTask::cancel() {
  if (!state_ || state_->finished) return;
  state_->finished = true;
  state_->cancelled = true;
  foundation::MainQueue::main().cancel(state_->wake);
  // Posted rather than called, so the continuation never runs inside cancel, including when cancel
  // is called from the destructor.
  foundation::MainQueue::main().async([state = state_] {
    if (auto continuation = std::move(state->continuation)) continuation(true);
  });
}

bool SleepingTask::isFinished() const {
  return state_ && state_->finished;
}
bool SleepingTask::isCancelled() const {
  return state_ && state_->cancelled;
}
TaskPriority SleepingTask::priority() const {
  return state_ ? state_->priority : TaskPriority::userInitiated;
}

}  // namespace ui::declarative
