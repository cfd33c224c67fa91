#pragma once

#include <optional>
#include <vector>

#include "kits/navigation/road_graph.h"

namespace navtest {

// A plain one-directional Dijkstra over arcs with the router's turn rules (U-turns, turn
// restrictions) and destination-only zones (used only when `from` or `to` lies inside one),
// written separately from the router so the two can be compared: the fastest time from one
// junction to another (leaving along any of its arcs, arriving by any arc), with that path's
// length.
struct ReferencePath {
  double seconds = 0;
  double metres = 0;
};
std::optional<ReferencePath> referenceFastestPath(const nav::RoadGraph& graph, nav::NodeId from,
                                                  nav::NodeId to);

}  // namespace navtest
