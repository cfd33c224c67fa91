#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>

#include "grid_network.h"
#include "kits/geo/region.h"
#include "kits/navigation/landmarks.h"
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
      // A fixed set of routable origin/destination pairs near random junctions (the extract's
      // edges hold one-way stubs that lead nowhere; pairs starting there are skipped).
      nav::Router check(m.graph);
      std::mt19937 random(2024);
      std::uniform_int_distribution<nav::NodeId> node(0, static_cast<nav::NodeId>(m.graph->nodeCount() - 1));
      std::uniform_real_distribution<double> jitter(-0.0002, 0.0002);
      while (m.pairs.size() < 1000) {
        const auto a = m.graph->coordinate(node(random)), b = m.graph->coordinate(node(random));
        const Coordinate from{a.latitude + jitter(random), a.longitude + jitter(random)};
        const Coordinate to{b.latitude + jitter(random), b.longitude + jitter(random)};
        nav::RouteOptions options({nav::Waypoint(from), nav::Waypoint(to)});
        options.includesAlternativeRoutes = false;
        if (std::holds_alternative<nav::RouteSet>(check.calculate(options))) m.pairs.push_back({from, to});
      }
      return m;
    }();
    return monaco;
  }
};

// This thread's CPU time in microseconds: percentiles that a busy shared machine does not inflate.
double threadMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Routes one pair per iteration and reports the median and 99th percentile, in wall and CPU time.
void runPairs(benchmark::State& state, nav::Router& router,
              const std::vector<std::pair<Coordinate, Coordinate>>& pairs, bool alternatives) {
  std::vector<double> micros, cpuMicros;
  std::size_t next = 0, failures = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[next++ % pairs.size()];
    nav::RouteOptions options({nav::Waypoint(from, std::nullopt, "user"), nav::Waypoint(to)});
    options.includesAlternativeRoutes = alternatives;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadMicros();
    auto result = router.calculate(options);
    cpuMicros.push_back(threadMicros() - cpuStart);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    failures += std::holds_alternative<nav::RoutingError>(result);
    benchmark::DoNotOptimize(result);
  }
  std::sort(micros.begin(), micros.end());
  std::sort(cpuMicros.begin(), cpuMicros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["cpu_p50_us"] = cpuMicros[cpuMicros.size() / 2];
  state.counters["cpu_p99_us"] = cpuMicros[cpuMicros.size() * 99 / 100];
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

// A synthetic street grid of 1000 x 1000 junctions (about 3.7 million drivable arcs).
const std::shared_ptr<const nav::RoadGraph>& grid() {
  static const auto network = navbench::makeGridNetwork(1000);
  return network;
}

// Picking the grid's landmarks and timing the way to and from each (done once per router).
void GridLandmarks(benchmark::State& state) {
  const auto& network = *grid();
  for (auto _ : state) benchmark::DoNotOptimize(nav::Landmarks(network, nav::Router::kLandmarks));
}
BENCHMARK(GridLandmarks)->Iterations(1)->Unit(benchmark::kMillisecond);

void GridRoute(benchmark::State& state) {
  static const auto pairs = [] {
    std::vector<std::pair<Coordinate, Coordinate>> result;
    std::mt19937 random(99);
    std::uniform_int_distribution<nav::NodeId> node(0, static_cast<nav::NodeId>(grid()->nodeCount() - 1));
    for (int i = 0; i < 1000; ++i)
      result.push_back({grid()->coordinate(node(random)), grid()->coordinate(node(random))});
    return result;
  }();
  nav::Router router(grid());
  runPairs(state, router, pairs, false);
}
BENCHMARK(GridRoute)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
