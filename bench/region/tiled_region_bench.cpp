// Routing on a region of at least 5 million nodes made of copies of Monaco: a request with
// alternatives beside the same request alone (targets: p50 at most 2×, p99 at most 4×).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "../navigation/route_timing.h"
#include "generated_regions.h"
#include "kits/geo/region.h"

namespace {

struct TiledRegion {
  std::shared_ptr<const nav::RoadGraph> graph;
  navbench::Pairs pairs;
  std::uintmax_t fileBytes = 0;
};

const TiledRegion& tiledRegion() {
  static const TiledRegion tiled = [] {
    TiledRegion t;
    const std::string source = std::string(VENDROSK_SOURCE_DIR) + "/data/regions/monaco.osm.pbf";
    const std::string path = regionbench::tiledRegionFile(source, 5'000'000);
    if (path.empty()) return t;
    t.fileBytes = std::filesystem::file_size(path);
    const auto cache = std::filesystem::path(path).parent_path() / "cache";
    std::filesystem::create_directories(cache);
    const auto region = geo::Region::open(path, {cache, {}});
    if (!region) return t;
    t.graph = nav::RoadGraph::fromRegion(*region.region);
    // Random junction pairs that have a route, most of them between different copies.
    nav::Router check(t.graph);
    std::mt19937 random(7);
    std::uniform_int_distribution<nav::NodeId> node(0, static_cast<nav::NodeId>(t.graph->nodeCount() - 1));
    while (t.pairs.size() < 300) {
      const std::pair pair{t.graph->coordinate(node(random)), t.graph->coordinate(node(random))};
      nav::RouteOptions options({nav::Waypoint(pair.first), nav::Waypoint(pair.second)});
      options.includesAlternativeRoutes = false;
      if (std::holds_alternative<nav::RouteSet>(check.calculate(options))) t.pairs.push_back(pair);
    }
    return t;
  }();
  return tiled;
}

void TiledRegionRouteWithAlternatives(benchmark::State& state) {
  const auto& tiled = tiledRegion();
  if (!tiled.graph) {
    state.SkipWithError("the tiled region could not be made or opened");
    return;
  }
  nav::Router router(tiled.graph);
  navbench::compareWithAlternatives(state, router, tiled.pairs);
  state.counters["junctions"] = static_cast<double>(tiled.graph->nodeCount());
  state.counters["pbf_MB"] = static_cast<double>(tiled.fileBytes) / 1e6;
}
BENCHMARK(TiledRegionRouteWithAlternatives)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
