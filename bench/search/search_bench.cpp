#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "generated_places.h"
#include "kits/geo/osm/extract_reader.h"
#include "kits/search/matching.h"

namespace {

const location::Coordinate kCentralMonaco{43.7384, 7.4246};

std::shared_ptr<const geo::Region> monaco() {
  static const auto region = [] {
    const auto loaded = geo::readExtract(std::string(VENDROSK_SOURCE_DIR) + "/data/regions/monaco.osm.pbf");
    return loaded.region;
  }();
  return region;
}

const search::PlaceIndex* monacoIndex() {
  static const auto index =
      monaco() ? std::make_shared<const search::PlaceIndex>(search::PlaceIndex::fromRegion(monaco()))
               : nullptr;
  return index.get();
}

// Resident memory of the process, with freed heap handed back first.
double residentMegabytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Every prefix of each text from three characters on: what a search box sees while typing.
std::vector<std::string> keystrokes(const std::vector<std::string>& texts) {
  std::vector<std::string> queries;
  for (const std::string& text : texts) {
    for (std::size_t n = 3; n <= text.size(); ++n) {
      // Whole UTF-8 characters only.
      if (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) continue;
      queries.push_back(text.substr(0, n));
    }
  }
  return queries;
}

// Runs every query once per iteration and reports the 50th and 99th percentile of one answer.
void measureKeystrokes(benchmark::State& state, const search::PlaceIndex& index,
                       const std::vector<std::string>& queries, std::optional<location::Coordinate> near) {
  std::vector<double> millis;
  for (auto _ : state) {
    for (const std::string& query : queries) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(search::findMatches(index, query, {.near = near}));
      millis.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(millis.begin(), millis.end());
  state.counters["p50_ms"] = millis[millis.size() / 2];
  state.counters["p99_ms"] = millis[millis.size() * 99 / 100];
  state.counters["queries"] = static_cast<double>(queries.size());
}

void BM_IndexMonaco(benchmark::State& state) {
  if (!monaco()) return state.SkipWithError("the Monaco extract did not load");
  for (auto _ : state) benchmark::DoNotOptimize(search::PlaceIndex::fromRegion(monaco()));
  state.counters["entries"] = static_cast<double>(monacoIndex()->size());
}
BENCHMARK(BM_IndexMonaco)->Unit(benchmark::kMillisecond);

// Reference for the index build: reading the places once, as any use of them would.
void BM_Reference_CopyMonacoPlaceNames(benchmark::State& state) {
  if (!monaco()) return state.SkipWithError("the Monaco extract did not load");
  for (auto _ : state) {
    std::vector<std::string> names;
    for (const geo::Place& place : monaco()->places()) names.emplace_back(place.name);
    benchmark::DoNotOptimize(names);
  }
}
BENCHMARK(BM_Reference_CopyMonacoPlaceNames)->Unit(benchmark::kMillisecond);

// Typing real names letter by letter, some with a slip.
void BM_KeystrokesMonaco(benchmark::State& state) {
  const search::PlaceIndex* index = monacoIndex();
  if (!index) return state.SkipWithError("the Monaco extract did not load");
  measureKeystrokes(state, *index,
                    keystrokes({"casino de monte carlo", "musee oceanographique", "eglise sainte devote",
                                "boulevard princesse charlotte", "oceanografique monako", "palais princier",
                                "avenue de la costa", "cafe de paris", "stade louis II", "rue grimaldi 12"}),
                    kCentralMonaco);
}
BENCHMARK(BM_KeystrokesMonaco)->Unit(benchmark::kMillisecond);

// A million generated names: build once, then type some of them.
struct Generated {
  double indexMegabytes = 0;
  double namesMegabytes = 0;  // the names' own bytes, the least any index of them holds
  std::shared_ptr<const search::PlaceIndex> index;
  std::vector<std::string> typed;
};

const Generated& generated() {
  static const Generated result = [] {
    Generated g;
    auto entries = searchbench::generatedPlaces(1'000'000);
    double bytes = 0;
    for (const auto& entry : entries) bytes += static_cast<double>(entry.name.size());
    g.namesMegabytes = bytes / (1024.0 * 1024.0);
    for (std::size_t i = 0; i < entries.size(); i += entries.size() / 12) {
      std::string text = entries[i].name;
      // A slip in the middle of every other name.
      if (g.typed.size() % 2 == 1 && text.size() > 6) std::swap(text[4], text[5]);
      g.typed.push_back(text);
    }
    // The entries stay alive across both readings, so the difference is the index alone.
    const double before = residentMegabytes();
    g.index = std::make_shared<const search::PlaceIndex>(entries);
    g.indexMegabytes = residentMegabytes() - before;
    return g;
  }();
  return result;
}

void BM_KeystrokesMillionNames(benchmark::State& state) {
  const Generated& g = generated();
  measureKeystrokes(state, *g.index, keystrokes(g.typed), location::Coordinate{47, 2});
  state.counters["index_MB"] = g.indexMegabytes;
  state.counters["names_MB"] = g.namesMegabytes;
  state.counters["words"] = static_cast<double>(g.index->wordCount());
}
BENCHMARK(BM_KeystrokesMillionNames)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reference for the keystrokes: looking at every name once, as a search without an index must.
void BM_Reference_ScanMillionNames(benchmark::State& state) {
  const Generated& g = generated();
  for (auto _ : state) {
    std::size_t found = 0;
    for (search::EntryId id = 0; id < g.index->size(); ++id) found += g.index->name(id).starts_with("Caf");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_Reference_ScanMillionNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
