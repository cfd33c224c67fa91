/*
 * Stores the puck setup and the latest valid fix, and calls the change handler after each accepted
 * change so its owner can redraw.
 */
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
}

void LocationComponent::changed() {
  if (onChange_) onChange_();
}

}  // namespace mapkit
