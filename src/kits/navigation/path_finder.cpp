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
  const std::size_t arcs = graph.arcCount();
  for (Side* side : {&forward_, &backward_}) {
    side->cost = ZeroedScratch<double>(arcs);
    side->parent = ZeroedScratch<ArcId>(arcs);
    side->stamp = ZeroedScratch<std::uint32_t>(arcs);
    side->length = ZeroedScratch<float>(arcs);
    side->shared = ZeroedScratch<float>(arcs);
    side->sumStamp = ZeroedScratch<std::uint32_t>(arcs);
  }
  onBestStamp_ = ZeroedScratch<std::uint32_t>(arcs);
  seenStamp_ = ZeroedScratch<std::uint32_t>(arcs);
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
                                          std::span<const ArcPosition> destinations) {
  return search(origins, destinations, nullptr);
}

std::optional<GraphPath> PathFinder::search(std::span<const ArcPosition> origins,
                                            std::span<const ArcPosition> destinations,
                                            const AlternativeRules* rules) {
  ++round_;
  settled_ = 0;
  meetings_.clear();
  const auto weight = [&](ArcId arc) { return static_cast<double>(graph_.arc(arc).time); };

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
    if (!labelled(other, arc)) return;
    if (rules) meetings_.push_back(arc);
    if (cost + other.cost[arc] < best) {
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
  // shifts cancel where the searches meet, so the fronts still bound every path not yet seen:
  // once they pass the best path it is the fastest. Looking for alternatives, both go on while
  // a path within the stretch may still be found and the extra budget lasts.
  std::size_t budget = SIZE_MAX;
  double limit = INFINITY;
  bool bestKnown = false;
  while (!forwardHeap.empty() || !backwardHeap.empty()) {
    const double topF = forwardHeap.empty() ? INFINITY : forwardHeap.top().key;
    const double topB = backwardHeap.empty() ? INFINITY : backwardHeap.top().key;
    if (topF == INFINITY && topB == INFINITY) break;
    if (!bestKnown && topF + topB >= best) {
      if (!rules || best == INFINITY) break;
      bestKnown = true;
      limit = best * rules->maxStretch;
      const auto extra = static_cast<double>(settled_) * rules->extraSearch;
      budget = settled_ + std::max(AlternativeRules::kMinExtraSettled, static_cast<std::size_t>(extra));
    }
    if (topF + topB >= limit || settled_ >= budget) break;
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
  return pathThrough(meet, origins, destinations);
}

GraphPath PathFinder::pathThrough(ArcId via, std::span<const ArcPosition> origins,
                                  std::span<const ArcPosition> destinations) const {
  GraphPath path;
  ArcId arc = via;
  for (;;) {
    path.arcs.push_back(arc);
    const ArcId parent = forward_.parent[arc];
    if (parent & kEndMark) {
      path.arcs.push_back(parent & ~kEndMark);
      break;
    }
    arc = parent;
  }
  std::reverse(path.arcs.begin(), path.arcs.end());
  ArcId tail = backward_.parent[via];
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

PathFinder::Sums PathFinder::ownSums(ArcId arc) const {
  const Arc& a = graph_.arc(arc);
  const bool shared = onBestStamp_[arc] == round_;
  return {a.length, shared ? a.length : 0.0};
}

// Both walk a search's tree to the first arc already summed (or the end), then sum back down:
// every arc is summed once per search, however many via arcs are looked at.
PathFinder::Sums PathFinder::forwardSums(ArcId arc) {
  walk_.clear();
  Sums sums;
  for (ArcId x = arc;;) {
    if (forward_.sumStamp[x] == round_) {
      sums = {forward_.length[x], forward_.shared[x]};
      break;
    }
    walk_.push_back(x);
    const ArcId parent = forward_.parent[x];
    if (parent & kEndMark) {
      sums = ownSums(parent & ~kEndMark);
      break;
    }
    x = parent;
  }
  for (auto it = walk_.rbegin(); it != walk_.rend(); ++it) {
    const Sums own = ownSums(*it);
    sums.length += own.length;
    sums.shared += own.shared;
    forward_.sumStamp[*it] = round_;
    forward_.length[*it] = static_cast<float>(sums.length);
    forward_.shared[*it] = static_cast<float>(sums.shared);
  }
  return sums;
}

PathFinder::Sums PathFinder::backwardSums(ArcId arc) {
  // The sums after an arc are those of its next arc plus those after that one.
  walk_.clear();
  Sums sums;  // after walk_.back() once the walk ends
  for (ArcId x = arc;;) {
    if (backward_.sumStamp[x] == round_) {
      const Sums after{backward_.length[x], backward_.shared[x]};
      if (walk_.empty()) return after;
      const Sums own = ownSums(x);
      sums = {own.length + after.length, own.shared + after.shared};
      break;
    }
    walk_.push_back(x);
    const ArcId next = backward_.parent[x];
    if (next & kEndMark) {
      sums = ownSums(next & ~kEndMark);
      break;
    }
    x = next;
  }
  for (std::size_t i = walk_.size(); i-- > 0;) {
    const ArcId x = walk_[i];
    backward_.sumStamp[x] = round_;
    backward_.length[x] = static_cast<float>(sums.length);
    backward_.shared[x] = static_cast<float>(sums.shared);
    if (i == 0) break;
    const Sums own = ownSums(x);
    sums.length += own.length;
    sums.shared += own.shared;
  }
  return sums;
}

double PathFinder::plateauAround(ArcId via) {
  // On towards the destination while the forward search also came that way, and back towards the
  // origin while the backward search also went that way.
  double seconds = graph_.arc(via).time;
  seenStamp_[via] = round_;
  for (ArcId x = via;;) {
    const ArcId next = backward_.parent[x];
    if ((next & kEndMark) || !labelled(forward_, next) || forward_.parent[next] != x) break;
    seconds += graph_.arc(next).time;
    seenStamp_[next] = round_;
    x = next;
  }
  for (ArcId x = via;;) {
    const ArcId previous = forward_.parent[x];
    if ((previous & kEndMark) || !labelled(backward_, previous) || backward_.parent[previous] != x) break;
    seconds += graph_.arc(previous).time;
    seenStamp_[previous] = round_;
    x = previous;
  }
  return seconds;
}

std::vector<GraphPath> PathFinder::findWithAlternatives(std::span<const ArcPosition> origins,
                                                        std::span<const ArcPosition> destinations,
                                                        const AlternativeRules& rules) {
  auto fastest = search(origins, destinations, &rules);
  if (!fastest) return {};
  std::vector<GraphPath> paths{std::move(*fastest)};
  // A copy of the main path's cost: `paths` grows below, so no reference into it is kept.
  const double mainCost = paths.front().cost;
  const GraphPath& main = paths.front();
  for (ArcId arc : main.arcs) {
    onBestStamp_[arc] = round_;
    if (const ArcId twin = graph_.arc(arc).twin; twin != kNoId) onBestStamp_[twin] = round_;
  }

  // Via arcs by the time of their via path, fastest first (each once, by its final labels).
  const auto through = [&](ArcId arc) { return forward_.cost[arc] + backward_.cost[arc]; };
  std::sort(meetings_.begin(), meetings_.end());
  meetings_.erase(std::unique(meetings_.begin(), meetings_.end()), meetings_.end());
  std::erase_if(meetings_, [&](ArcId arc) { return through(arc) > mainCost * rules.maxStretch; });
  std::sort(meetings_.begin(), meetings_.end(), [&](ArcId a, ArcId b) { return through(a) < through(b); });

  // Arcs (and their twins) of the alternatives chosen so far, sorted for look-ups.
  std::vector<ArcId> chosenArcs;
  const auto sharedWithChosen = [&](const GraphPath& path) {
    double shared = 0;
    for (ArcId arc : path.arcs) {
      if (std::binary_search(chosenArcs.begin(), chosenArcs.end(), arc)) shared += graph_.arc(arc).length;
    }
    return shared;
  };
  const auto visitsAJunctionTwice = [&](const GraphPath& path) {
    std::vector<NodeId> nodes;
    nodes.reserve(path.arcs.size() + 1);
    nodes.push_back(graph_.arc(path.arcs.front()).from);
    for (ArcId arc : path.arcs) nodes.push_back(graph_.arc(arc).to);
    std::sort(nodes.begin(), nodes.end());
    return std::adjacent_find(nodes.begin(), nodes.end()) != nodes.end();
  };

  for (ArcId via : meetings_) {
    if (paths.size() > rules.count) break;
    if (seenStamp_[via] == round_) continue;  // on a plateau already looked at: the same path
    const Sums head = forwardSums(via), tail = backwardSums(via);
    const double length = head.length + tail.length;
    if (head.shared + tail.shared > rules.maxShared * length) continue;
    if (plateauAround(via) < rules.minPlateau * mainCost) continue;
    GraphPath candidate = pathThrough(via, origins, destinations);
    if (candidate.cost > mainCost * rules.maxStretch || visitsAJunctionTwice(candidate)) continue;
    if (sharedWithChosen(candidate) > rules.maxShared * length) continue;
    for (ArcId arc : candidate.arcs) {
      chosenArcs.push_back(arc);
      if (const ArcId twin = graph_.arc(arc).twin; twin != kNoId) chosenArcs.push_back(twin);
    }
    std::sort(chosenArcs.begin(), chosenArcs.end());
    paths.push_back(std::move(candidate));
  }
  return paths;
}

}  // namespace nav
