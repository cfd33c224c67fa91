// Turn restrictions of RoadGraphBuilder: a restriction through a junction forbids pairs of arcs;
// one along via roads gives cars coming from its `from` road copies of the via arcs to drive on,
// so that the search remembers where they came from without a state of its own.

#include <algorithm>
#include <map>

#include "kits/navigation/road_graph.h"

namespace nav {
namespace {

bool contains(const std::vector<std::uint32_t>& values, std::uint32_t value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

void RoadGraphBuilder::addTurnRestriction(std::uint32_t from, std::uint32_t via, std::uint32_t to,
                                          bool only) {
  restrictions_.push_back({from, via, {}, to, only});
}

void RoadGraphBuilder::addTurnRestriction(std::uint32_t from, std::vector<std::uint32_t> via,
                                          std::uint32_t to, bool only) {
  if (!via.empty()) restrictions_.push_back({from, kNoId, std::move(via), to, only});
}

// Follows each restriction's via roads from where `from` meets the first to where the last
// meets `to`, collecting the arcs in driving order; restrictions whose roads do not join up, or
// that cannot be driven in that order, forbid nothing and are left out.
std::vector<RoadGraphBuilder::ViaChain> RoadGraphBuilder::copyViaRoads(RoadGraph& graph,
                                                                       std::vector<std::uint32_t>& arcRoads,
                                                                       const ArcRanges& roadArcs) const {
  std::vector<ViaChain> chains;
  std::map<std::pair<std::uint32_t, std::vector<ArcId>>, std::size_t> chainOf;
  for (const Restriction& r : restrictions_) {
    if (r.viaRoads.empty()) continue;
    const auto& fromNodes = roads_[r.from].nodes;
    const auto& first = roads_[r.viaRoads.front()].nodes;
    std::uint32_t at = kNoId;
    for (std::uint32_t end : {first.front(), first.back()}) {
      if (contains(fromNodes, end)) at = end;
    }
    std::vector<ArcId> arcs;
    for (std::uint32_t road : r.viaRoads) {
      const auto& nodes = roads_[road].nodes;
      const bool forward = nodes.front() == at;
      if (at == kNoId || (!forward && nodes.back() != at)) {
        at = kNoId;
        break;
      }
      std::vector<ArcId> along;
      for (ArcId id = roadArcs[road].first; id < roadArcs[road].second; ++id) {
        if (graph.arcs_[id].shapeReversed != forward) along.push_back(id);
      }
      if (!forward) std::reverse(along.begin(), along.end());
      if (along.empty()) {
        at = kNoId;
        break;
      }
      arcs.insert(arcs.end(), along.begin(), along.end());
      at = forward ? nodes.back() : nodes.front();
    }
    if (at == kNoId || !contains(roads_[r.to].nodes, at)) continue;

    // Restrictions from the same road along the same arcs share one chain of copies.
    auto [it, added] = chainOf.try_emplace({r.from, arcs}, chains.size());
    if (added) {
      ViaChain chain{r.from, arcs, {}, {}, {}};
      for (ArcId arc : arcs) {
        Arc copy = graph.arcs_[arc];
        copy.viaCopy = true;
        chain.copies.push_back(static_cast<ArcId>(graph.arcs_.size()));
        graph.arcs_.push_back(copy);
        graph.speedLimits_.push_back(graph.speedLimits_[arc]);
        graph.arcLanes_.push_back(graph.arcLanes_[arc]);
        arcRoads.push_back(arcRoads[arc]);
      }
      chains.push_back(std::move(chain));
    }
    (r.only ? chains[it->second].onlyTo : chains[it->second].noTo).push_back(r.to);
  }
  return chains;
}

// Arcs of `from` arriving at a via junction may not go on into arcs of `to` leaving it (or, for
// `only`, into any other); a via node inside a road restricts both directions through it. Along
// via roads, cars from `from` must take the copies, which forbid the same at the chain's end.
void RoadGraphBuilder::restrictTurns(RoadGraph& graph, const std::vector<std::uint32_t>& arcRoads,
                                     const std::vector<NodeId>& graphNodes,
                                     const std::vector<ViaChain>& chains) const {
  auto& forbidden = graph.forbiddenTurns_;
  for (const Restriction& r : restrictions_) {
    if (r.viaNode == kNoId || graphNodes[r.viaNode] == kNoId) continue;  // not a junction: no turn to forbid
    const NodeId via = graphNodes[r.viaNode];
    for (ArcId in : graph.inArcs(via)) {
      if (arcRoads[in] != r.from) continue;
      for (ArcId out : graph.outArcs(via)) {
        if ((arcRoads[out] == r.to) != r.only) forbidden.push_back({in, out});
      }
    }
  }
  const auto sortPairs = [](geo::Array<RoadGraph::ArcPair>& array) {
    auto& pairs = array.owned();
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  };
  sortPairs(forbidden);
  const auto wasForbidden = [&](ArcId in, ArcId out) {
    return std::binary_search(forbidden.begin(), forbidden.end(), RoadGraph::ArcPair{in, out});
  };

  std::vector<RoadGraph::ArcPair> added;
  for (const ViaChain& chain : chains) {
    for (ArcId in : graph.inArcs(graph.arcs_[chain.arcs.front()].from)) {
      if (arcRoads[in] != chain.from) continue;
      added.push_back({in, chain.arcs.front()});
      // A turn into the via road that was already forbidden stays so.
      if (!wasForbidden(in, chain.arcs.front())) graph.viaCopyEntries_.push_back({in, chain.copies.front()});
    }
    for (std::size_t i = 0; i < chain.copies.size(); ++i) {
      // A copy keeps the original's restrictions through junctions (it belongs to the same road,
      // so the pairs above include it) and goes on along the copies, never onto the via road.
      const ArcId copy = chain.copies[i], original = chain.arcs[i];
      if (i + 1 < chain.copies.size()) {
        added.push_back({copy, chain.arcs[i + 1]});
        if (!wasForbidden(original, chain.arcs[i + 1]))
          graph.viaCopyEntries_.push_back({copy, chain.copies[i + 1]});
        continue;
      }
      for (ArcId out : graph.outArcs(graph.arcs_[original].to)) {
        const bool banned = contains(chain.noTo, arcRoads[out]) ||
                            (!chain.onlyTo.empty() && !contains(chain.onlyTo, arcRoads[out]));
        if (banned) added.push_back({copy, out});
      }
    }
  }
  forbidden.owned().insert(forbidden.owned().end(), added.begin(), added.end());
  sortPairs(forbidden);
  sortPairs(graph.viaCopyEntries_);
  for (const auto& [in, out] : forbidden) graph.arcs_[in].restrictsTurns = true;
}

}  // namespace nav
