#pragma once

#include <vector>

#include "kits/geo/region.h"
#include "kits/navigation/route.h"

namespace nav {

// The lanes a road's markings offer before a manoeuvre, those marked for its direction usable.
// When no lane is marked for exactly that direction, lanes marked for a turn of the same kind to
// the same side are (a slight right taken from a lane marked right). No markings, no lanes.
std::vector<Lane> laneGuidance(const geo::TurnLanes& markings, ManeuverDirection direction);

}  // namespace nav
