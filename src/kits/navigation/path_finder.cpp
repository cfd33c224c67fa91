#include "kits/navigation/path_finder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

namespace nav {
namespace {

constexpr ArcId kEndMark = 0x80000000u;

struct Entry {
  double key;
  ArcId arc;
  bool operator>(const Entry& o) const { return key > o.key; }
};
using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<>>;

}  // namespace

double turnCost(const Arc& in, const Arc& out) {
  const double angle = turnDegrees(in, out);
  const double size = std::abs(angle);
  if (size < 25) return 0;
  const bool right = angle > 0;
  if (size < 60) return right ? 2 : 4;
  if (size < 140) return right ? 5 : 10;
  return right ? 10 : 15;
}

bool turnAllowed(const RoadGraph& graph, ArcId in, ArcId out) {
  const Arc& a = graph.arc(in);
  if ((a.restrictsTurns || graph.arc(out).viaCopy) && graph.turnRestricted(in, out)) return false;
  if (a.twin != out) return true;
  return graph.outArcs(a.to).size() == 1;  // the road ends here: turning back is the only way
}

double pathCost(const RoadGraph& graph, const GraphPath& path) {
  double cost = 0;
  for (std::size_t i = 0; i < path.arcs.size(); ++i) {
    const Arc& a = graph.arc(path.arcs[i]);
    cost += (path.toFraction(i) - path.fromFraction(i)) * a.time;
    if (i > 0) cost += turnCost(graph.arc(path.arcs[i - 1]), a);
  }
  return cost;
}

PathFinder::PathFinder(const RoadGraph& graph, const Landmarks* landmarks)
    : graph_(graph), landmarks_(landmarks) {
  for (Side* side : {&forward_, &backward_}) {
    side->cost = ZeroedScratch<double>(graph.arcCount());
    side->parent = ZeroedScratch<ArcId>(graph.arcCount());
    side->stamp = ZeroedScratch<std::uint32_t>(graph.arcCount());
  }
  if (landmarks_) {
    potential_ = ZeroedScratch<double>(graph.nodeCount());
    potentialStamp_ = ZeroedScratch<std::uint32_t>(graph.nodeCount());
  }
}

bool PathFinder::zoneOpen(std::uint32_t zone) const {
  return std::find(openZones_.begin(), openZones_.end(), zone) != openZones_.end();
}

double PathFinder::potential(NodeId node) {
  if (!landmarks_) return 0;
  if (potentialStamp_[node] != round_) {
    potentialStamp_[node] = round_;
    potential_[node] =
        (landmarks_->secondsToNearest(node, targets_) - landmarks_->secondsFromNearest(sources_, node)) / 2;
  }
  return potential_[node];
}

std::optional<GraphPath> PathFinder::find(std::span<const ArcPosition> origins,
                                          std::span<const ArcPosition> destinations,
                                          const std::vector<float>* arcFactors) {
  ++round_;
  settled_ = 0;
  const auto weight = [&](ArcId arc) {
    const double time = graph_.arc(arc).time;
    return arcFactors ? time * (*arcFactors)[arc] : time;
  };

  openZones_.clear();
  for (const auto* ends : {&origins, &destinations}) {
    for (const ArcPosition& end : *ends) {
      if (const auto zone = graph_.zoneAt(end); zone != kNoId) openZones_.push_back(zone);
    }
  }

  double best = INFINITY;
  ArcId meet = kNoId;
  std::optional<GraphPath> direct;
  Heap forwardHeap, backwardHeap;
  if (landmarks_) {
    // Arc times only grow under `arcFactors`, so bounds on plain times still hold.
    sources_.clear();
    targets_.clear();
    for (const ArcPosition& o : origins) sources_.push_back(graph_.arc(o.arc).to);
    for (const ArcPosition& d : destinations) targets_.push_back(graph_.arc(d.arc).from);
    for (auto* ends : {&sources_, &targets_}) {
      std::sort(ends->begin(), ends->end());
      ends->erase(std::unique(ends->begin(), ends->end()), ends->end());
    }
  }

  // Both searches label an arc by the junction it leads to; keys are shifted by that
  // junction's potential, which leaves every reduced arc cost non-negative.
  const auto keyOf = [&](bool forward, ArcId arc, double cost) {
    const double shift = potential(graph_.arc(arc).to);
    return forward ? cost + shift : cost - shift;
  };
  const auto label = [&](Side& side, Heap& heap, ArcId arc, double cost, ArcId parent) {
    if (labelled(side, arc) && side.cost[arc] <= cost) return;
    side.stamp[arc] = round_;
    side.cost[arc] = cost;
    side.parent[arc] = parent;
    const bool forward = &side == &forward_;
    heap.push({keyOf(forward, arc, cost), arc});
    const Side& other = forward ? backward_ : forward_;
    if (labelled(other, arc) && cost + other.cost[arc] < best) {
      best = cost + other.cost[arc];
      meet = arc;
      direct.reset();
    }
  };

  // Ends: leaving an origin arc and entering a destination arc, plus the paths that never
  // leave the origin arc or only step from it into the destination arc.
  // An end on a road of a zone no end lies in (a junction at its edge) cannot be used.
  for (const ArcPosition& o : origins) {
    if (!usable(o.arc)) continue;
    const double rest = (1.0 - o.fraction) * weight(o.arc);
    for (ArcId next : graph_.outArcs(graph_.arc(o.arc).to)) {
      if (usable(next) && turnAllowed(graph_, o.arc, next)) {
        label(forward_, forwardHeap, next,
              rest + turnCost(graph_.arc(o.arc), graph_.arc(next)) + weight(next), o.arc | kEndMark);
      }
    }
  }
  for (const ArcPosition& d : destinations) {
    if (!usable(d.arc)) continue;
    const double part = d.fraction * weight(d.arc);
    for (ArcId previous : graph_.inArcs(graph_.arc(d.arc).from)) {
      if (usable(previous) && turnAllowed(graph_, previous, d.arc)) {
        label(backward_, backwardHeap, previous, turnCost(graph_.arc(previous), graph_.arc(d.arc)) + part,
              d.arc | kEndMark);
      }
    }
  }
  for (const ArcPosition& o : origins) {
    for (const ArcPosition& d : destinations) {
      if (!usable(o.arc) || !usable(d.arc)) continue;
      const double rest = (1.0 - o.fraction) * weight(o.arc);
      double cost = INFINITY;
      GraphPath path{{o.arc}, o.fraction, d.fraction, 0};
      if (o.arc == d.arc && d.fraction >= o.fraction) {
        cost = (d.fraction - o.fraction) * weight(o.arc);
      } else if (graph_.arc(o.arc).to == graph_.arc(d.arc).from && turnAllowed(graph_, o.arc, d.arc)) {
        cost = rest + turnCost(graph_.arc(o.arc), graph_.arc(d.arc)) + d.fraction * weight(d.arc);
        path.arcs.push_back(d.arc);
      }
      if (cost < best) {
        best = cost;
        direct = path;
        meet = kNoId;
      }
    }
  }

  // Alternate the two searches, always advancing the one with the smaller front. The two
  // shifts cancel where the searches meet, so the fronts still bound every path not yet seen.
  while (!forwardHeap.empty() || !backwardHeap.empty()) {
    const double topF = forwardHeap.empty() ? INFINITY : forwardHeap.top().key;
    const double topB = backwardHeap.empty() ? INFINITY : backwardHeap.top().key;
    if (topF + topB >= best || (topF == INFINITY && topB == INFINITY)) break;
    const bool goForward = topF <= topB;
    Heap& heap = goForward ? forwardHeap : backwardHeap;
    Side& side = goForward ? forward_ : backward_;
    const Entry top = heap.top();
    heap.pop();
    const double cost = side.cost[top.arc];
    if (top.key > keyOf(goForward, top.arc, cost)) continue;
    ++settled_;
    const Arc& arc = graph_.arc(top.arc);
    if (goForward) {
      for (ArcId next : graph_.outArcs(arc.to)) {
        if (!usable(next) || !turnAllowed(graph_, top.arc, next)) continue;
        label(forward_, forwardHeap, next, cost + turnCost(arc, graph_.arc(next)) + weight(next), top.arc);
      }
    } else {
      const double through = cost + weight(top.arc);
      for (ArcId previous : graph_.inArcs(arc.from)) {
        if (!usable(previous) || !turnAllowed(graph_, previous, top.arc)) continue;
        label(backward_, backwardHeap, previous, through + turnCost(graph_.arc(previous), arc), top.arc);
      }
    }
  }

  if (direct) {
    direct->cost = pathCost(graph_, *direct);
    return direct;
  }
  if (meet == kNoId) return std::nullopt;

  GraphPath path;
  std::vector<ArcId> head;
  ArcId arc = meet;
  for (;;) {
    head.push_back(arc);
    const ArcId parent = forward_.parent[arc];
    if (parent & kEndMark) {
      head.push_back(parent & ~kEndMark);
      break;
    }
    arc = parent;
  }
  path.arcs.assign(head.rbegin(), head.rend());
  ArcId tail = backward_.parent[meet];
  for (;;) {
    path.arcs.push_back(tail & ~kEndMark);
    if (tail & kEndMark) break;
    tail = backward_.parent[tail];
  }
  // The ends' fractions come from whichever origin and destination the path used.
  for (const ArcPosition& o : origins) {
    if (o.arc == path.arcs.front()) path.startFraction = o.fraction;
  }
  for (const ArcPosition& d : destinations) {
    if (d.arc == path.arcs.back()) path.endFraction = d.fraction;
  }
  path.cost = pathCost(graph_, path);
  return path;
}

}  // namespace nav
