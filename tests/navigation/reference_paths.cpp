/*
 * Finds the fastest time from one junction to another with Dijkstra over arcs rather than
 * junctions, so the turn rules and turn costs between one arc and the next can be charged. The
 * best time and path length are kept per arc, and a heap entry whose cost exceeds its arc's best
 * is stale and skipped.
 */
#include "reference_paths.h"

#include <functional>
#include <limits>
#include <queue>

#include "kits/navigation/path_finder.h"

namespace navtest {

using Item = std::pair<double, std::uint32_t>;
using MinHeap = std::priority_queue<Item, std::vector<Item>, std::greater<>>;

namespace {

// The destination-only zone a junction lies inside: the one zone of every road there, if all
// of them are destination-only.
std::uint32_t zoneInside(const nav::RoadGraph& graph, nav::NodeId node) {
  std::uint32_t zone = nav::kNoId;
  // A junction with no arcs, or with any arc that is not destination-only, gets kNoId.
  for (const auto arcs : {graph.outArcs(node), graph.inArcs(node)}) {
    for (nav::ArcId arc : arcs) {
      if (!graph.arc(arc).destinationOnly) return nav::kNoId;
      zone = graph.zone(arc);
    }
  }
  return zone;
}

}  // namespace

std::optional<ReferencePath> referenceFastestPath(const nav::RoadGraph& graph, nav::NodeId from,
                                                  nav::NodeId to) {
  std::vector<double> best(graph.arcCount(), std::numeric_limits<double>::infinity());
  std::vector<double> length(graph.arcCount(), 0);
  const std::uint32_t zones[] = {zoneInside(graph, from), zoneInside(graph, to)};
  // Arcs outside any zone stay open; zoned arcs are open only in the zone around `from` or `to`.
  const auto open = [&](nav::ArcId arc) {
    const std::uint32_t zone = graph.zone(arc);
    return zone == nav::kNoId || zone == zones[0] || zone == zones[1];
  };
  MinHeap heap;
  for (nav::ArcId arc : graph.outArcs(from)) {
    if (!open(arc)) continue;
    best[arc] = graph.arc(arc).time;
    length[arc] = graph.arc(arc).length;
    heap.push({best[arc], arc});
  }
  while (!heap.empty()) {
    const auto [cost, arc] = heap.top();
    heap.pop();
    if (cost > best[arc]) continue;
    // Arrival is checked when an arc is popped, not when it is pushed, so the first popped arc
    // ending at `to` has the least time of all arcs into it.
    if (graph.arc(arc).to == to) return ReferencePath{cost, length[arc]};
    for (nav::ArcId next : graph.outArcs(graph.arc(arc).to)) {
      if (!open(next) || !nav::turnAllowed(graph, arc, next)) continue;
      const double through = cost + nav::turnCost(graph.arc(arc), graph.arc(next)) + graph.arc(next).time;
      if (through < best[next]) {
        best[next] = through;
        length[next] = length[arc] + graph.arc(next).length;
        heap.push({through, next});
      }
    }
  }
  return std::nullopt;
}

}  // namespace navtest
