#include "kits/navigation/landmarks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <queue>
#include <thread>

#include "platform/location/geodesy.h"

namespace nav {
namespace {

constexpr std::uint32_t kUnreached = std::numeric_limits<std::uint32_t>::max();
// Bounds are capped here so unreachable pairs stay finite in sums and differences.
constexpr double kCapSeconds = 1e9;

std::uint32_t arcMillis(const Arc& arc) {
  return static_cast<std::uint32_t>(std::floor(arc.time * 1000.0));
}

// Milliseconds from `source` to every junction (or, `reverse`, from every junction to it).
std::vector<std::uint32_t> travelMillis(const RoadGraph& graph, NodeId source, bool reverse) {
  std::vector<std::uint32_t> millis(graph.nodeCount(), kUnreached);
  using Entry = std::pair<std::uint32_t, NodeId>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap;
  millis[source] = 0;
  heap.push({0, source});
  while (!heap.empty()) {
    const auto [time, node] = heap.top();
    heap.pop();
    if (time > millis[node]) continue;
    for (ArcId id : reverse ? graph.inArcs(node) : graph.outArcs(node)) {
      const Arc& arc = graph.arc(id);
      const NodeId next = reverse ? arc.from : arc.to;
      const std::uint32_t through = time + arcMillis(arc);
      if (through < millis[next]) {
        millis[next] = through;
        heap.push({through, next});
      }
    }
  }
  return millis;
}

// Junctions on the rim of the main network, one per equal angle around its centre: far from
// each other and behind most destinations seen from most origins.
std::vector<NodeId> rimJunctions(const RoadGraph& graph, std::size_t count) {
  std::vector<bool> inMain(graph.nodeCount(), false);
  for (ArcId id = 0; id < graph.arcCount(); ++id) {
    if (graph.leadsToMainNetwork(id) && graph.reachedFromMainNetwork(id)) inMain[graph.arc(id).to] = true;
  }
  double latitude = 0, longitude = 0, members = 0;
  for (NodeId node = 0; node < graph.nodeCount(); ++node) {
    if (!inMain[node]) continue;
    latitude += graph.coordinate(node).latitude;
    longitude += graph.coordinate(node).longitude;
    ++members;
  }
  if (members == 0) return {};
  const location::LocalPlane plane({latitude / members, longitude / members});
  std::vector<NodeId> rim(count, kNoId);
  std::vector<double> reach(count, -1);
  for (NodeId node = 0; node < graph.nodeCount(); ++node) {
    if (!inMain[node]) continue;
    const auto [east, north] = plane.point(graph.coordinate(node));
    const double angle = std::atan2(north, east) + std::numbers::pi;
    const auto sector = std::min(count - 1, static_cast<std::size_t>(angle / (2 * std::numbers::pi) * count));
    const double distance = north * north + east * east;
    if (distance > reach[sector]) {
      reach[sector] = distance;
      rim[sector] = node;
    }
  }
  std::erase(rim, kNoId);
  std::sort(rim.begin(), rim.end());
  rim.erase(std::unique(rim.begin(), rim.end()), rim.end());
  return rim;
}

}  // namespace

Landmarks::Landmarks(const RoadGraph& graph, std::size_t count) {
  const std::vector<NodeId> rim = rimJunctions(graph, count);
  count_ = rim.size();
  // Every landmark needs two independent searches: share them out over a few threads.
  std::vector<std::vector<std::uint32_t>> from(count_), to(count_);
  std::atomic<std::size_t> nextJob = 0;
  const auto work = [&] {
    for (std::size_t job; (job = nextJob++) < 2 * count_;) {
      const std::size_t l = job / 2;
      (job % 2 ? to[l] : from[l]) = travelMillis(graph, rim[l], job % 2 == 1);
    }
  };
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<std::jthread> workers;
  for (std::size_t i = 1; i < std::min(threads, 2 * count_); ++i) workers.emplace_back(work);
  work();
  workers.clear();
  const std::size_t nodes = graph.nodeCount();
  from_.resize(nodes * count_);
  to_.resize(nodes * count_);
  for (std::size_t l = 0; l < count_; ++l) {
    for (NodeId node = 0; node < nodes; ++node) {
      from_[node * count_ + l] = from[l][node];
      to_[node * count_ + l] = to[l][node];
    }
  }
}

double Landmarks::bound(NodeId from, NodeId to) const {
  // d(L, to) - d(L, from) and d(from, L) - d(to, L); a junction the landmark cannot see gives
  // nothing, while one that cannot reach what the target reaches cannot reach the target.
  std::int64_t best = 0;
  const std::uint32_t* fromL = &from_[from * count_];
  const std::uint32_t* toL = &from_[to * count_];
  const std::uint32_t* fromToL = &to_[from * count_];
  const std::uint32_t* toToL = &to_[to * count_];
  for (std::size_t l = 0; l < count_; ++l) {
    if (fromL[l] != kUnreached) {
      if (toL[l] == kUnreached) return kCapSeconds;
      best = std::max<std::int64_t>(best, std::int64_t{toL[l]} - fromL[l]);
    }
    if (toToL[l] != kUnreached) {
      if (fromToL[l] == kUnreached) return kCapSeconds;
      best = std::max<std::int64_t>(best, std::int64_t{fromToL[l]} - toToL[l]);
    }
  }
  return std::min(static_cast<double>(best) / 1000.0, kCapSeconds);
}

double Landmarks::secondsToNearest(NodeId from, std::span<const NodeId> targets) const {
  double best = kCapSeconds;
  for (NodeId target : targets) best = std::min(best, bound(from, target));
  return best;
}

double Landmarks::secondsFromNearest(std::span<const NodeId> sources, NodeId to) const {
  double best = kCapSeconds;
  for (NodeId source : sources) best = std::min(best, bound(source, to));
  return best;
}

}  // namespace nav
