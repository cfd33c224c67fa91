#include <benchmark/benchmark.h>

#include <random>

#include "grid_network.h"
#include "kits/geo/region.h"
#include "kits/navigation/landmarks.h"
#include "kits/navigation/router.h"
#include "route_timing.h"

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

void MonacoRoute(benchmark::State& state) {
  nav::Router router(Monaco::get().graph);
  navbench::runPairs(state, router, Monaco::get().pairs, false);
}
BENCHMARK(MonacoRoute)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// A request with alternatives beside the same request alone (the app asks for alternatives).
void MonacoRouteWithAlternatives(benchmark::State& state) {
  nav::Router router(Monaco::get().graph);
  navbench::compareWithAlternatives(state, router, Monaco::get().pairs);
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

const navbench::Pairs& gridPairs() {
  static const auto pairs = [] {
    navbench::Pairs result;
    std::mt19937 random(99);
    std::uniform_int_distribution<nav::NodeId> node(0, static_cast<nav::NodeId>(grid()->nodeCount() - 1));
    for (int i = 0; i < 1000; ++i)
      result.push_back({grid()->coordinate(node(random)), grid()->coordinate(node(random))});
    return result;
  }();
  return pairs;
}

void GridRoute(benchmark::State& state) {
  nav::Router router(grid());
  navbench::runPairs(state, router, gridPairs(), false);
}
BENCHMARK(GridRoute)->Iterations(100)->Unit(benchmark::kMillisecond);

// Grids of 150 × 150 and 300 × 300 junctions: a small region routes at least as fast as a larger
// one (both have landmarks).
void GridRouteBySize(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const auto network = navbench::makeGridNetwork(side);
  navbench::Pairs pairs;
  std::mt19937 random(5);
  std::uniform_int_distribution<nav::NodeId> node(0, static_cast<nav::NodeId>(network->nodeCount() - 1));
  for (int i = 0; i < 500; ++i)
    pairs.push_back({network->coordinate(node(random)), network->coordinate(node(random))});
  nav::Router router(network);
  navbench::runPairs(state, router, pairs, false);
  state.counters["junctions"] = static_cast<double>(network->nodeCount());
}
BENCHMARK(GridRouteBySize)->Arg(150)->Arg(300)->Iterations(500)->Unit(benchmark::kMicrosecond);

void GridRouteWithAlternatives(benchmark::State& state) {
  nav::Router router(grid());
  navbench::compareWithAlternatives(state, router, gridPairs());
}
BENCHMARK(GridRouteWithAlternatives)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
