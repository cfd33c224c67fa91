#include "platform/foundation/timer.h"

#include <algorithm>

#include "platform/foundation/main_queue.h"

namespace foundation {

struct Timer::State {
  double interval = 0;
  bool repeats = false;
  Block block;
  bool valid = true;
  double nextFire = 0;
  TaskId pending = 0;
};

void Timer::schedule(const std::shared_ptr<State>& state) {
  MainQueue& queue = MainQueue::main();
  std::weak_ptr<State> weak = state;
  state->pending = queue.asyncAfter(state->nextFire - queue.now(), [weak] {
    auto strong = weak.lock();
    if (!strong || !strong->valid) return;
    if (strong->repeats) {
      // Fires missed while the queue was busy are skipped, not caught up.
      const double now = MainQueue::main().now();
      do {
        strong->nextFire += strong->interval;
      } while (strong->nextFire <= now);
      schedule(strong);
    } else {
      strong->valid = false;
    }
    // Copy: the block may invalidate or replace the timer it belongs to.
    Block block = strong->block;
    block();
  });
}

Timer Timer::scheduled(double interval, bool repeats, Block block) {
  auto state = std::make_shared<State>();
  // A zero interval would make a repeating timer spin on one instant.
  state->interval = repeats ? std::max(interval, 1e-4) : std::max(interval, 0.0);
  state->repeats = repeats;
  state->block = std::move(block);
  state->nextFire = MainQueue::main().now() + state->interval;
  schedule(state);
  return Timer(std::move(state));
}

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    invalidate();
    state_ = std::move(other.state_);
  }
  return *this;
}

void Timer::invalidate() {
  if (!state_) return;
  state_->valid = false;
  MainQueue::main().cancel(state_->pending);
  state_.reset();
}

bool Timer::isValid() const {
  return state_ && state_->valid;
}

}  // namespace foundation
