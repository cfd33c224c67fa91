#pragma once

#include <functional>

#include "platform/foundation/main_queue.h"
#include "platform/location/location.h"

namespace location {

// Where fixes come from. A source delivers on the main queue, never from inside `start`.
class LocationSource {
 public:
  using Handler = std::function<void(const Location&)>;

  virtual ~LocationSource() = default;
  // Begins delivering fixes to `handler`; starting a running source starts it over.
  virtual void start(Handler handler) = 0;
  virtual void stop() = 0;
  virtual bool isRunning() const = 0;
};

// A device standing still: one fix, stamped with the time of delivery.
class FixedLocationSource final : public LocationSource {
 public:
  explicit FixedLocationSource(Location fix) : fix_(fix) {}
  ~FixedLocationSource() override { stop(); }

  void start(Handler handler) override;
  void stop() override;
  bool isRunning() const override { return pending_ != 0; }

 private:
  Location fix_;
  foundation::TaskId pending_ = 0;
};

}  // namespace location
