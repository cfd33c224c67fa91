#include "reference_paths.h"

#include <functional>
#include <limits>
#include <queue>

#include "kits/navigation/path_finder.h"

namespace navtest {

using Item = std::pair<double, std::uint32_t>;
using MinHeap = std::priority_queue<Item, std::vector<Item>, std::greater<>>;

std::optional<ReferencePath> referenceFastestPath(const nav::RoadGraph& graph, nav::NodeId from,
                                                  nav::NodeId to) {
  std::vector<double> best(graph.arcCount(), std::numeric_limits<double>::infinity());
  std::vector<double> length(graph.arcCount(), 0);
  MinHeap heap;
  for (nav::ArcId arc : graph.outArcs(from)) {
    best[arc] = graph.arc(arc).time;
    length[arc] = graph.arc(arc).length;
    heap.push({best[arc], arc});
  }
  while (!heap.empty()) {
    const auto [cost, arc] = heap.top();
    heap.pop();
    if (cost > best[arc]) continue;
    if (graph.arc(arc).to == to) return ReferencePath{cost, length[arc]};
    for (nav::ArcId next : graph.outArcs(graph.arc(arc).to)) {
      if (!nav::turnAllowed(graph, arc, next)) continue;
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
