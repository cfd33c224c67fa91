#pragma once

#include <memory>

#include "kits/navigation/road_graph.h"

namespace navbench {

// A square street grid of side × side junctions 100 m apart: residential streets, a secondary
// road every 10th line, a primary road every 50th, and every 7th street one-way (alternating).
std::shared_ptr<const nav::RoadGraph> makeGridNetwork(int side);

}  // namespace navbench
