/*
 * Replays a route as fixes on the main queue. fixAt maps elapsed driving time to a position
 * through the route's cumulative times. start posts the first tick; each tick posts the next,
 * interval seconds later with elapsed advanced by interval × speedFactor, until the route's total
 * time. pending_ holds the posted task so stop can cancel it and isRunning can report it.
 */
#include "kits/navigation/simulated_drive_source.h"

#include <algorithm>

#include "platform/location/geodesy.h"

namespace nav {

SimulatedDriveSource::SimulatedDriveSource(std::shared_ptr<const Route> route, double speedFactor,
                                           double interval)
    : route_(std::move(route)),
      speedFactor_(std::max(speedFactor, 0.01)),
      interval_(std::max(interval, 0.05)) {}

location::Location SimulatedDriveSource::fixAt(double elapsed) const {
  const Route& route = *route_;
  location::Location fix;
  fix.horizontalAccuracy = 5;
  if (route.geometry.size() < 2) {
    fix.coordinate = route.geometry.empty() ? location::Coordinate{} : route.geometry.front();
    return fix;
  }
  const auto& times = route.cumulativeTime;
  const double t = std::clamp(elapsed, 0.0, times.back());
  // upper_bound finds the first point timed after t; clamping to 1..size-1 keeps a segment, so t
  // at the end time lands on the last one at fraction 1.
  std::size_t i = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  i = std::clamp<std::size_t>(i, 1, times.size() - 1);
  const double span = times[i] - times[i - 1];
  const double fraction = span > 0 ? (t - times[i - 1]) / span : 1.0;
  fix.coordinate = location::interpolate(route.geometry[i - 1], route.geometry[i], fraction);
  const double length = route.cumulativeDistance[i] - route.cumulativeDistance[i - 1];
  // Zero once the end is reached, else the segment's average speed.
  fix.speed = elapsed >= times.back() ? 0.0 : (span > 0 ? length / span : 0.0);
  fix.course = location::bearingDegrees(route.geometry[i - 1], route.geometry[i]);
  return fix;
}

void SimulatedDriveSource::start(Handler handler) {
  stop();
  handler_ = std::move(handler);
  arrived_ = false;
  pending_ = foundation::MainQueue::main().async([this] { tick(0); });
}

void SimulatedDriveSource::stop() {
  if (pending_ != 0) foundation::MainQueue::main().cancel(pending_);
  pending_ = 0;
}

void SimulatedDriveSource::tick(double elapsed) {
  // Cleared first: this tick's task has run, and 0 means nothing to cancel.
  pending_ = 0;
  location::Location fix = fixAt(elapsed);
  fix.timestamp = foundation::MainQueue::main().now();
  arrived_ = route_->cumulativeTime.empty() || elapsed >= route_->cumulativeTime.back();
  if (!arrived_) {
    pending_ = foundation::MainQueue::main().asyncAfter(
        interval_, [this, elapsed] { tick(elapsed + interval_ * speedFactor_); });
  }
  const Handler handler = handler_;  // the handler may stop or release this source
  handler(fix);
}

}  // namespace nav
