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

// What makes a path a worthwhile alternative to the fastest one: not much slower, mostly on other
// roads (than the fastest path and every alternative chosen before it), and locally optimal. A via
// path is the forward search's fastest way to an arc and the backward search's fastest way on
// from it; where the two agree around the arc (its plateau) both halves overlap, so every stretch
// of it no longer than the plateau is itself a fastest way: a road a driver would choose, not the
// fastest path with a detour bolted on.
struct AlternativeRules {
  std::size_t count = 2;
  double maxStretch = 1.4;  // its time at most this many times the fastest path's
  double maxShared = 0.65;  // at most this fraction of its length on roads already chosen
  double minPlateau = 0.1;  // plateau at least this fraction of the fastest path's time
  // After the fastest path is known both searches go on for at most this many times the arcs they
  // settled to find it (but at least kMinExtraSettled, for tiny searches): the alternatives cost
  // a bounded share of the request.
  double extraSearch = 0.7;
  static constexpr std::size_t kMinExtraSettled = 500;
};

// Fastest paths by a bidirectional search over arcs (so turns can carry costs and U-turns and
// restricted turns can be refused), guided towards the other end by landmark bounds when given.
// Destination-only zones are used only when an origin or destination lies in them. Holds
// scratch memory sized to the graph: one finder per thread.
class PathFinder {
 public:
  // `landmarks`, when given, must outlive the finder.
  explicit PathFinder(const RoadGraph& graph, const Landmarks* landmarks = nullptr);

  // The fastest path from any origin position to any destination position.
  std::optional<GraphPath> find(std::span<const ArcPosition> origins,
                                std::span<const ArcPosition> destinations);
  // The fastest path first, then up to `rules.count` alternatives, fastest first, taken from the
  // same two searches: each is the forward search's way to an arc both searches reached, then
  // the backward search's way on from it (a via path); empty when there is no path at all.
  std::vector<GraphPath> findWithAlternatives(std::span<const ArcPosition> origins,
                                              std::span<const ArcPosition> destinations,
                                              const AlternativeRules& rules);

  // How many arcs the last search settled (for tests and tuning).
  std::size_t settledCount() const { return settled_; }

 private:
  struct Side {
    ZeroedScratch<double> cost;
    ZeroedScratch<ArcId> parent;  // kEndMark set: the neighbour is the origin or destination arc
    ZeroedScratch<std::uint32_t> stamp;
    // Length and length on the fastest path of the side's way to (forward: up to and with the
    // arc) or on from (backward: after the arc) an arc, worked out once per arc when asked.
    ZeroedScratch<float> length, shared;
    ZeroedScratch<std::uint32_t> sumStamp;
  };
  struct Sums {
    double length = 0, shared = 0;
  };
  bool labelled(const Side& side, ArcId arc) const { return side.stamp[arc] == round_; }
  // Open to this search: not in a destination-only zone, or in one an end lies in. The flag
  // alone settles almost every arc, so only the zone lookup stays out of line.
  bool usable(ArcId arc) const { return !graph_.arc(arc).destinationOnly || zoneOpen(graph_.zone(arc)); }
  bool zoneOpen(std::uint32_t zone) const;
  // Half the difference of the bounds to the destinations and from the origins at a junction:
  // added to forward costs and taken from backward ones, it keeps both searches exact.
  double potential(NodeId node);

  // Runs both searches until the fastest path is known, then, with `rules`, on within their
  // budget, noting every arc both reach (`meetings_`). Returns the fastest path.
  std::optional<GraphPath> search(std::span<const ArcPosition> origins,
                                  std::span<const ArcPosition> destinations, const AlternativeRules* rules);
  // The forward search's way to `via`, then the backward search's way on from it.
  GraphPath pathThrough(ArcId via, std::span<const ArcPosition> origins,
                        std::span<const ArcPosition> destinations) const;
  Sums forwardSums(ArcId arc);
  Sums backwardSums(ArcId arc);
  Sums ownSums(ArcId arc) const;
  // Seconds of the stretch around `via` on which both searches' ways agree; marks its arcs seen.
  double plateauAround(ArcId via);

  const RoadGraph& graph_;
  const Landmarks* landmarks_;
  std::vector<NodeId> sources_, targets_;
  std::vector<std::uint32_t> openZones_;
  ZeroedScratch<double> potential_;
  ZeroedScratch<std::uint32_t> potentialStamp_;
  Side forward_, backward_;
  // Per arc: on the fastest path (or its twin is), and part of a plateau already looked at.
  ZeroedScratch<std::uint32_t> onBestStamp_, seenStamp_;
  std::vector<ArcId> meetings_, walk_;
  std::uint32_t round_ = 0;
  std::size_t settled_ = 0;
};

// Plain travel time of a path, turn costs included.
double pathCost(const RoadGraph& graph, const GraphPath& path);

}  // namespace nav
