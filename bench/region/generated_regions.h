#pragma once

#include <string>

namespace regionbench {

// A square street grid of side × side junctions 100 m apart as an OpenStreetMap extract (the
// navigation benchmark's grid: residential streets, a secondary road every 10th line, a primary
// every 50th, every 7th street one-way), written once into the temporary folder; its path.
std::string gridRegionFile(int side);

// An extract holding a single named place: a region that costs next to nothing to open.
std::string nearlyEmptyRegionFile();

}  // namespace regionbench
