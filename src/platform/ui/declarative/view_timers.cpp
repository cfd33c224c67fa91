/*
 * Tracks delayed one-shot blocks by their main-queue task ids and repeating timers by value.
 * stopAll can then cancel the first and drop the second, and pendingCount can report what is still
 * outstanding. The destructor calls stopAll, so no scheduled id outlives the object in delayed_.
 */
#include "platform/ui/declarative/view_timers.h"

#include <algorithm>
#include <memory>

namespace ui::declarative {

void ViewTimers::after(double seconds, Block block) {
  // The id is only known once scheduled; the block removes it from the list when it runs.
  auto id = std::make_shared<foundation::TaskId>(0);
  *id = foundation::MainQueue::main().asyncAfter(seconds, [this, id, block = std::move(block)] {
    std::erase(delayed_, *id);
    block();
  });
  // The id goes into the list only once asyncAfter has returned it; the block reads the same id
  // through the shared pointer when it runs.
  delayed_.push_back(*id);
}

void ViewTimers::every(double interval, Block block) {
  repeating_.push_back(foundation::Timer::scheduled(interval, true, std::move(block)));
}

void ViewTimers::stopAll() {
  auto& queue = foundation::MainQueue::main();
  // Each delayed block not yet run is cancelled by its id on the main queue.
  for (const auto id : delayed_) queue.cancel(id);
  delayed_.clear();
  // Repeating timers are dropped by clearing the vector.
  repeating_.clear();
}

int ViewTimers::pendingCount() const {
  // Only timers that are still valid are counted, alongside every delayed id not yet run.
  return static_cast<int>(delayed_.size()) +
         static_cast<int>(std::count_if(repeating_.begin(), repeating_.end(),
                                        [](const foundation::Timer& t) { return t.isValid(); }));
}

}  // namespace ui::declarative
