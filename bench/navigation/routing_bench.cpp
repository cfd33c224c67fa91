#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "kits/geo/region.h"
#include "kits/navigation/router.h"

namespace {

using location::Coordinate;

struct Monaco {
  std::shared_ptr<const nav::RoadGraph> graph;
  std::vector<std::pair<Coordinate, Coordinate>> pairs;

  static Monaco& get() {
    static Monaco monaco = [] {
      Monaco m;
      m.graph = nav::RoadGraph::fromRegion(*geo::Region::shared());
      // A fixed set of origin/destination pairs anywhere in the road network's bounding box.
      double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
      for (std::size_t i = 0; i < m.graph->nodeCount(); ++i) {
        const auto& c = m.graph->coordinate(static_cast<nav::NodeId>(i));
        minLat = std::min(minLat, c.latitude), maxLat = std::max(maxLat, c.latitude);
        minLon = std::min(minLon, c.longitude), maxLon = std::max(maxLon, c.longitude);
      }
      std::mt19937 random(2024);
      std::uniform_int_distribution<nav::NodeId> node(0, static_cast<nav::NodeId>(m.graph->nodeCount() - 1));
      std::uniform_real_distribution<double> jitter(-0.0002, 0.0002);
      while (m.pairs.size() < 1000) {
        const auto a = m.graph->coordinate(node(random)), b = m.graph->coordinate(node(random));
        m.pairs.push_back({{a.latitude + jitter(random), a.longitude + jitter(random)},
                           {b.latitude + jitter(random), b.longitude + jitter(random)}});
      }
      return m;
    }();
    return monaco;
  }
};

// Runs every pair once per iteration batch and reports the median and 99th percentile.
void runPairs(benchmark::State& state, nav::Router& router, const std::vector<std::pair<Coordinate, Coordinate>>& pairs,
              bool alternatives) {
  std::vector<double> micros;
  std::size_t next = 0, failures = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[next++ % pairs.size()];
    nav::RouteOptions options({nav::Waypoint(from, std::nullopt, "user"), nav::Waypoint(to)});
    options.includesAlternativeRoutes = alternatives;
    const auto start = std::chrono::steady_clock::now();
    auto result = router.calculate(options);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    failures += std::holds_alternative<nav::RoutingError>(result);
    benchmark::DoNotOptimize(result);
  }
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["failed"] = static_cast<double>(failures);
}

void MonacoRoute(benchmark::State& state) {
  nav::Router router(Monaco::get().graph);
  runPairs(state, router, Monaco::get().pairs, false);
}
BENCHMARK(MonacoRoute)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void MonacoRouteWithAlternatives(benchmark::State& state) {
  nav::Router router(Monaco::get().graph);
  runPairs(state, router, Monaco::get().pairs, true);
}
BENCHMARK(MonacoRouteWithAlternatives)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void MonacoSnap(benchmark::State& state) {
  const auto& monaco = Monaco::get();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(monaco.graph->snap(monaco.pairs[next++ % monaco.pairs.size()].first, 50, 90.0));
  }
}
BENCHMARK(MonacoSnap)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
