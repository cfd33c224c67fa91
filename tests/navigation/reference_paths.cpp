#include "reference_paths.h"

#include <functional>
#include <limits>
#include <queue>

#include "kits/navigation/path_finder.h"

namespace navtest {

using Item = std::pair<double, std::uint32_t>;
using MinHeap = std::priority_queue<Item, std::vector<Item>, std::greater<>>;

std::optional<double> referenceFastestSeconds(const nav::RoadGraph& graph, nav::NodeId from, nav::NodeId to) {
  std::vector<double> best(graph.arcCount(), std::numeric_limits<double>::infinity());
  MinHeap heap;
  for (nav::ArcId arc : graph.outArcs(from)) {
    best[arc] = graph.arc(arc).time;
    heap.push({best[arc], arc});
  }
  while (!heap.empty()) {
    const auto [cost, arc] = heap.top();
    heap.pop();
    if (cost > best[arc]) continue;
    if (graph.arc(arc).to == to) return cost;
    for (nav::ArcId next : graph.outArcs(graph.arc(arc).to)) {
      if (!nav::turnAllowed(graph, arc, next)) continue;
      const double through = cost + nav::turnCost(graph.arc(arc), graph.arc(next)) + graph.arc(next).time;
      if (through < best[next]) {
        best[next] = through;
        heap.push({through, next});
      }
    }
  }
  return std::nullopt;
}

std::optional<double> referenceShortestMetres(const nav::RoadGraph& graph, nav::NodeId from, nav::NodeId to) {
  std::vector<double> best(graph.nodeCount(), std::numeric_limits<double>::infinity());
  MinHeap heap;
  best[from] = 0;
  heap.push({0, from});
  while (!heap.empty()) {
    const auto [cost, node] = heap.top();
    heap.pop();
    if (cost > best[node]) continue;
    if (node == to) return cost;
    for (nav::ArcId arc : graph.outArcs(node)) {
      const double through = cost + graph.arc(arc).length;
      if (through < best[graph.arc(arc).to]) {
        best[graph.arc(arc).to] = through;
        heap.push({through, graph.arc(arc).to});
      }
    }
  }
  return std::nullopt;
}

}  // namespace navtest
