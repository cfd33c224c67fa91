#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace foundation {

// Where the main queue reads the time. The app uses the steady real clock; tests use a
// virtual clock that only moves when told to, so no test ever sleeps.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary, fixed origin.
  virtual double now() const = 0;
};

class RealClock final : public Clock {
 public:
  double now() const override;
};

class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double start = 0) : now_(start) {}
  double now() const override { return now_; }
  void set(double seconds) { now_ = seconds; }

 private:
  double now_;
};

using TaskId = std::uint64_t;

// The one queue of the main thread. Everything the app does on the main thread runs from here:
// posted blocks, delayed blocks, timers, animation completions and kit answers.
// `async` and `asyncAfter` may be called from any thread; tasks only ever run on the thread that
// drains the queue (`runDue`, `advance`, `runUntilIdle`).
class MainQueue {
 public:
  using Task = std::function<void()>;

  // The process-wide queue. It starts on the real clock; tests switch it to a virtual clock.
  static MainQueue& main();

  MainQueue();
  explicit MainQueue(std::shared_ptr<Clock> clock);

  // Current time of the queue's clock.
  double now() const;
  const std::shared_ptr<Clock>& clock() const { return clock_; }

  // Runs `task` on a later turn of the queue, after the tasks already due.
  TaskId async(Task task);
  // Runs `task` once `seconds` have passed on the queue's clock (negative counts as zero).
  TaskId asyncAfter(double seconds, Task task);
  // Drops a task that has not run yet; unknown or finished ids are ignored.
  void cancel(TaskId id);

  // Runs every task due at the clock's current time, including tasks those tasks post for now.
  // Returns how many ran.
  std::size_t runDue();
  // Time of the earliest pending task, or a negative value when nothing is pending.
  double nextDueTime() const;
  bool hasPendingTasks() const;

  // Virtual-clock driving (tests and the headless runner). `advance` moves the clock forward in
  // steps, stopping at each pending task's due time so that tasks see their own due time as now.
  // Both require the queue to run on a VirtualClock.
  void useVirtualClock(double start = 0);
  void advance(double seconds);
  // Runs what is due now; repeats while tasks keep posting immediate work.
  void runUntilIdle();
  // Drops every pending task (a test fixture's teardown).
  void clear();

 private:
  struct Entry {
    double due;
    std::uint64_t order;
    TaskId id;
    Task task;
  };
  VirtualClock& virtualClock();
  bool popDue(double now, Entry& out);

  std::shared_ptr<Clock> clock_;
  mutable std::mutex mutex_;
  std::vector<Entry> heap_;  // min-heap on (due, order)
  std::vector<TaskId> cancelled_;
  std::uint64_t nextOrder_ = 0;
  TaskId nextId_ = 1;
};

}  // namespace foundation
