#pragma once

#include <memory>

#include "kits/navigation/route.h"
#include "platform/location/location_source.h"

namespace nav {

// A car driving a route at its expected speeds, one fix per `interval` seconds of the main
// queue's clock (`speedFactor` > 1 drives faster). The last fix is the route's end; then the
// source stops.
class SimulatedDriveSource final : public location::LocationSource {
 public:
  explicit SimulatedDriveSource(std::shared_ptr<const Route> route, double speedFactor = 1,
                                double interval = 1);
  ~SimulatedDriveSource() override { stop(); }

  void start(Handler handler) override;
  void stop() override;
  bool isRunning() const override { return pending_ != 0; }
  bool hasArrived() const { return arrived_; }

  // The fix `elapsed` seconds of driving after the start (clamped to the route's end).
  location::Location fixAt(double elapsed) const;

 private:
  void tick(double elapsed);

  std::shared_ptr<const Route> route_;
  double speedFactor_;
  double interval_;
  Handler handler_;
  foundation::TaskId pending_ = 0;
  bool arrived_ = false;
};

}  // namespace nav
