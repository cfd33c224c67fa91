#pragma once

#include <cstddef>
#include <string>

namespace regionbench {

// A square street grid of side × side junctions 100 m apart as an OpenStreetMap extract (the
// navigation benchmark's grid: residential streets, a secondary road every 10th line, a primary
// every 50th, every 7th street one-way), written once into the temporary folder; its path.
std::string gridRegionFile(int side);

// Copies of a real extract laid side by side in a square of tiles, each joined to the copies east
// and north of it by a few two-way roads between the outermost junctions of its main network,
// enough of them for at least `minimumNodes` nodes: a large region with the texture of a real
// one. Written once into the temporary folder; its path (empty when the source cannot be read).
std::string tiledRegionFile(const std::string& source, std::size_t minimumNodes);

// An extract holding a single named place: a region that costs next to nothing to open.
std::string nearlyEmptyRegionFile();

}  // namespace regionbench
