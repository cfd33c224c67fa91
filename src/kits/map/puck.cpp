#include "kits/map/puck.h"

namespace mapkit {

void LocationComponent::setPuckType(PuckType puck) {
  puckType_ = std::move(puck);
  changed();
}

void LocationComponent::updateLocation(const location::Location& location) {
  if (!location.isValid()) return;
  latest_ = location;
  changed();
  auto observers = observers_;  // an observer may add another
  for (const auto& observer : observers) observer(location);
}

void LocationComponent::changed() {
  ++revision_;
  if (onChange_) onChange_();
}

}  // namespace mapkit
