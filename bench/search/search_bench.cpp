#include <benchmark/benchmark.h>

#include <string>

#include "kits/search/matching.h"

namespace {

const location::Coordinate kCentralMonaco{43.7384, 7.4246};

const search::PlaceIndex* monacoIndex() {
  static const auto index = [] {
    const auto loaded = geo::Region::load(std::string(VENDROSK_SOURCE_DIR) + "/data/regions/monaco.osm.pbf");
    return loaded ? std::make_shared<const search::PlaceIndex>(search::PlaceIndex::fromRegion(loaded.region))
                  : nullptr;
  }();
  return index.get();
}

void BM_IndexMonaco(benchmark::State& state) {
  const auto loaded = geo::Region::load(std::string(VENDROSK_SOURCE_DIR) + "/data/regions/monaco.osm.pbf");
  if (!loaded) return state.SkipWithError(loaded.error.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(search::PlaceIndex::fromRegion(loaded.region));
}
BENCHMARK(BM_IndexMonaco)->Unit(benchmark::kMillisecond);

// Each keystroke of a query is one search: it has to keep up with typing.
void BM_SearchKeystroke(benchmark::State& state, const char* query) {
  const search::PlaceIndex* index = monacoIndex();
  if (!index) return state.SkipWithError("the Monaco extract did not load");
  for (auto _ : state) benchmark::DoNotOptimize(search::findMatches(*index, query, {.near = kCentralMonaco}));
}
BENCHMARK_CAPTURE(BM_SearchKeystroke, short_prefix, "ca")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, typo_long_words, "oceanografique monako")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
