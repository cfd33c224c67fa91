#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kits/navigation/landmarks.h"
#include "kits/navigation/road_graph.h"
#include "kits/navigation/zeroed_scratch.h"

namespace nav {

// Seconds a car loses turning from `in` into `out` at their shared junction (driving on the
// right: left turns cost more than right turns).
double turnCost(const Arc& in, const Arc& out);
// Whether a car may go on from `in` into `out`: anything a turn restriction does not forbid, but
// no turning back unless the road ends.
bool turnAllowed(const RoadGraph& graph, ArcId in, ArcId out);

// A path through the road graph: starts `startFraction` into the first arc and ends
// `endFraction` into the last (a single arc when both ends lie on it).
struct GraphPath {
  std::vector<ArcId> arcs;
  double startFraction = 0;
  double endFraction = 1;
  double cost = 0;  // seconds, turn costs included

  // The stretch of arc `i` the path drives, as fractions of its length: all of it but at the ends.
  double fromFraction(std::size_t i) const { return i == 0 ? startFraction : 0.0; }
  double toFraction(std::size_t i) const { return i + 1 == arcs.size() ? endFraction : 1.0; }
};

// Fastest paths by a bidirectional search over arcs (so turns can carry costs and U-turns and
// restricted turns can be refused), guided towards the other end by landmark bounds when given.
// Destination-only zones are used only when an origin or destination lies in them. Holds
// scratch memory sized to the graph: one finder per thread.
class PathFinder {
 public:
  // `landmarks`, when given, must outlive the finder.
  explicit PathFinder(const RoadGraph& graph, const Landmarks* landmarks = nullptr);

  // The fastest path from any origin position to any destination position. `arcFactors`, when
  // given, multiplies each arc's time (used to push alternatives off the main route); the
  // returned cost is always the plain travel time.
  std::optional<GraphPath> find(std::span<const ArcPosition> origins,
                                std::span<const ArcPosition> destinations,
                                const std::vector<float>* arcFactors = nullptr);

  // How many arcs the last search settled (for tests and tuning).
  std::size_t settledCount() const { return settled_; }

 private:
  struct Side {
    ZeroedScratch<double> cost;
    ZeroedScratch<ArcId> parent;  // kEndMark set: the neighbour is the origin or destination arc
    ZeroedScratch<std::uint32_t> stamp;
  };
  bool labelled(const Side& side, ArcId arc) const { return side.stamp[arc] == round_; }
  // Open to this search: not in a destination-only zone, or in one an end lies in. The flag
  // alone settles almost every arc, so only the zone lookup stays out of line.
  bool usable(ArcId arc) const { return !graph_.arc(arc).destinationOnly || zoneOpen(graph_.zone(arc)); }
  bool zoneOpen(std::uint32_t zone) const;
  // Half the difference of the bounds to the destinations and from the origins at a junction:
  // added to forward costs and taken from backward ones, it keeps both searches exact.
  double potential(NodeId node);

  const RoadGraph& graph_;
  const Landmarks* landmarks_;
  std::vector<NodeId> sources_, targets_;
  std::vector<std::uint32_t> openZones_;
  ZeroedScratch<double> potential_;
  ZeroedScratch<std::uint32_t> potentialStamp_;
  Side forward_, backward_;
  std::uint32_t round_ = 0;
  std::size_t settled_ = 0;
};

// Plain travel time of a path, turn costs included.
double pathCost(const RoadGraph& graph, const GraphPath& path);

}  // namespace nav
