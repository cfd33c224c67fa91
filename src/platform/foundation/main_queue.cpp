/*
 * Runs tasks on the draining thread in order of due time, read from a clock that can be swapped.
 * asyncAfter pushes entries onto heap_ under mutex_. popDue hands out due entries one at a time,
 * and runDue runs each one outside the lock, so tasks can post more. Cancelling only records the
 * id; the entry stays in the heap until it comes due and is then dropped. Tests replace the clock
 * with a VirtualClock and step it forward with advance.
 */
#include "platform/foundation/main_queue.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace foundation {

namespace {
// With this "greater" ordering, the std heap functions keep the earliest due time at the front.
// order comes from a counter at posting, so tasks due at the same time run first-posted first.
bool later(const auto& a, const auto& b) {
  if (a.due != b.due) return a.due > b.due;
  return a.order > b.order;
}
}  // namespace

double RealClock::now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

MainQueue& MainQueue::main() {
  static MainQueue queue;
  return queue;
}

MainQueue::MainQueue() : MainQueue(std::make_shared<RealClock>()) {}

MainQueue::MainQueue(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

double MainQueue::now() const {
  return clock_->now();
}

TaskId MainQueue::async(Task task) {
  return asyncAfter(0, std::move(task));
}

TaskId MainQueue::asyncAfter(double seconds, Task task) {
  std::lock_guard lock(mutex_);
  TaskId id = nextId_++;
  // The due time is absolute on the clock at posting. For example, with now at 10.0, a seconds
  // value of -3 gives a due time of 10.0, the same as async.
  heap_.push_back(Entry{clock_->now() + std::max(0.0, seconds), nextOrder_++, id, std::move(task)});
  std::push_heap(heap_.begin(), heap_.end(), [](const Entry& a, const Entry& b) { return later(a, b); });
  return id;
}

void MainQueue::cancel(TaskId id) {
  std::lock_guard lock(mutex_);
  // Ids that are not in the heap, whether already run or unknown, are not recorded.
  auto it = std::find_if(heap_.begin(), heap_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == heap_.end()) return;
  // Leave the heap intact and skip the entry when it comes up.
  cancelled_.push_back(id);
}

bool MainQueue::popDue(double now, Entry& out) {
  std::lock_guard lock(mutex_);
  auto cmp = [](const Entry& a, const Entry& b) { return later(a, b); };
  while (!heap_.empty() && heap_.front().due <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), cmp);
    Entry entry = std::move(heap_.back());
    heap_.pop_back();
    // A cancelled entry is dropped along with its id in cancelled_, and the loop moves on to the
    // next due entry.
    auto c = std::find(cancelled_.begin(), cancelled_.end(), entry.id);
    if (c != cancelled_.end()) {
      cancelled_.erase(c);
      continue;
    }
    out = std::move(entry);
    return true;
  }
  return false;
}

std::size_t MainQueue::runDue() {
  std::size_t ran = 0;
  Entry entry;
  // Re-read the clock each time: a real clock moves while tasks run.
  while (popDue(clock_->now(), entry)) {
    // Runs without mutex_ held, so the task may post or cancel. A task it posts with async is due
    // now and runs in this same call.
    entry.task();
    ++ran;
  }
  return ran;
}

double MainQueue::nextDueTime() const {
  std::lock_guard lock(mutex_);
  if (heap_.empty()) return -1;
  // Cancelled entries may sit at the top; they only make the answer early, never late.
  return heap_.front().due;
}

bool MainQueue::hasPendingTasks() const {
  std::lock_guard lock(mutex_);
  return heap_.size() > cancelled_.size();
}

VirtualClock& MainQueue::virtualClock() {
  auto* clock = dynamic_cast<VirtualClock*>(clock_.get());
  if (!clock) throw std::logic_error("MainQueue: virtual-clock driving on a real clock");
  return *clock;
}

void MainQueue::useVirtualClock(double start) {
  // Pending tasks were timed on the old clock, so they are dropped before the clock is replaced.
  clear();
  clock_ = std::make_shared<VirtualClock>(start);
}

void MainQueue::advance(double seconds) {
  VirtualClock& clock = virtualClock();
  // Worked: clock at 10, advance(5), tasks due at 11 and 13. The clock is set to 11 and that task
  // runs, then to 13, then to the end time 15. A task that the first one posts for 12 is also
  // picked up by the loop.
  const double end = clock.now() + std::max(0.0, seconds);
  runDue();
  for (;;) {
    double next = nextDueTime();
    if (next < 0 || next > end) break;
    // max keeps the clock from ever moving backwards.
    clock.set(std::max(clock.now(), next));
    runDue();
  }
  clock.set(end);
  runDue();
}

void MainQueue::runUntilIdle() {
  runDue();
}

void MainQueue::clear() {
  std::lock_guard lock(mutex_);
  heap_.clear();
  cancelled_.clear();
}

}  // namespace foundation
