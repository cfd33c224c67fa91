/*
 * FixedLocationSource delivers its one fix once, from a task posted to the main queue, stamped
 * with the queue's time at delivery. stop cancels that task if it is still pending, and clearing
 * pending_ makes isRunning false.
 */
#include "platform/location/location_source.h"

namespace location {

void FixedLocationSource::start(Handler handler) {
  stop();
  auto& queue = foundation::MainQueue::main();
  pending_ = queue.async([this, handler = std::move(handler)] {
    pending_ = 0;
    Location fix = fix_;
    fix.timestamp = foundation::MainQueue::main().now();
    handler(fix);
  });
}

void FixedLocationSource::stop() {
  if (pending_ != 0) foundation::MainQueue::main().cancel(pending_);
  pending_ = 0;
}

}  // namespace location
