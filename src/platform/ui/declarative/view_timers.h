#pragma once

#include <functional>
#include <vector>

#include "platform/foundation/main_queue.h"
#include "platform/foundation/timer.h"

namespace ui::declarative {

// The delayed blocks and repeating timers a view runs while it is on screen. The view stops them
// when it leaves the screen (and they stop with it when it goes), so nothing keeps firing for a
// page that is no longer shown. Main thread only.
class ViewTimers {
 public:
  using Block = std::function<void()>;

  ViewTimers() = default;
  ~ViewTimers() { stopAll(); }
  ViewTimers(const ViewTimers&) = delete;
  ViewTimers& operator=(const ViewTimers&) = delete;

  // Runs `block` once on the main queue `seconds` from now.
  void after(double seconds, Block block);
  // Runs `block` every `interval` seconds from now until stopped.
  void every(double interval, Block block);
  void stopAll();
  // Delayed blocks not yet run plus running timers.
  int pendingCount() const;

 private:
  std::vector<foundation::TaskId> delayed_;
  std::vector<foundation::Timer> repeating_;
};

}  // namespace ui::declarative
