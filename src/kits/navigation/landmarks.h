#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kits/geo/array.h"
#include "kits/navigation/road_graph.h"

namespace nav {

// Travel times to and from a few junctions on the rim of the network, giving lower bounds on the time between
// any two junctions by the triangle inequality. Times are whole milliseconds over arc times
// rounded down, so every bound is exact for those times and never exceeds a real travel time:
// the bounds stay consistent and a search guided by them still finds the fastest path. They
// ignore turn restrictions and destination-only zones: those only take moves away, so a bound
// over every arc (copies of via roads included, which add no shorter way) stays below the time of
// any path a search may take.
class Landmarks {
 public:
  // Graphs with fewer junctions are searched as quickly without landmarks; every larger one gets
  // them, so a small region routes no slower than a large one.
  static constexpr std::size_t kMinimumNodes = 2'000;

  Landmarks(const RoadGraph& graph, std::size_t count);

  std::size_t count() const { return count_; }
  // A lower bound, in seconds, on the time from `from` to the nearest of `targets` (forward) or
  // from the nearest of `sources` to `to`.
  double secondsToNearest(NodeId from, std::span<const NodeId> targets) const;
  double secondsFromNearest(std::span<const NodeId> sources, NodeId to) const;

 private:
  friend class RoadGraph;  // reads and writes them in prepared files
  Landmarks() = default;
  double bound(NodeId from, NodeId to) const;

  std::size_t count_ = 0;
  geo::Array<std::uint32_t> from_, to_;  // [node * count_ + landmark], milliseconds
};

}  // namespace nav
