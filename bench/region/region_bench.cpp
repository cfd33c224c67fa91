// Region start-up: each figure beside a reference measured in the same run, with their ratio.
//   Monaco prepared open (target ≤ 5 ms) beside today's load from the source.
//   First preparation of Monaco (target ≤ 1.5× the load from the source).
//   Process start to the first map frame with Monaco prepared (target ≤ 1.5× the same with a
//   nearly empty region).
//   The 1,000,000-junction grid: prepared open (target ≤ 50 ms) beside its load from the source,
//   first route after opening (target ≤ 20 ms p50), peak resident memory of a process that opens
//   it and routes (target ≤ 300 MB).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>

#include "generated_regions.h"
#include "kits/geo/osm/extract_reader.h"
#include "kits/geo/region.h"
#include "kits/navigation/router.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kMonaco = std::string(VENDROSK_SOURCE_DIR) + "/data/regions/monaco.osm.pbf";

double millisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

fs::path scratch(const std::string& name) {
  const auto dir = fs::temp_directory_path() / ("vendrosk-bench-" + std::to_string(::getpid())) / name;
  fs::create_directories(dir);
  return dir;
}

template <typename Work>
double medianMillis(int runs, Work&& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    work();
    times.push_back(millisSince(start));
  }
  return median(times);
}

void MonacoOpen(benchmark::State& state) {
  const auto cache = scratch("monaco-open");
  if (!geo::Region::open(kMonaco, {cache, {}})) state.SkipWithError("Monaco could not be prepared");
  double load = 0, open = 0;
  for (auto _ : state) {
    load = medianMillis(5, [] { benchmark::DoNotOptimize(geo::readExtract(kMonaco)); });
    // Kept until the end: closing a region is not part of opening it. Its collections are read
    // back on a thread of their own while the app starts; that is awaited between two runs, so
    // that one run's reading does not slow the next one's opening.
    std::vector<geo::RegionLoadResult> kept;
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
      const auto start = Clock::now();
      kept.push_back(geo::Region::open(kMonaco, {cache, {}}));
      times.push_back(millisSince(start));
      if (kept.back()) benchmark::DoNotOptimize(kept.back().region->areas());
    }
    open = median(times);
  }
  state.counters["prepared_open_ms"] = open;
  state.counters["load_from_source_ms"] = load;
  state.counters["open_over_load"] = open / load;
  state.counters["open_target_ms"] = 5;
}
BENCHMARK(MonacoOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

void MonacoFirstPreparation(benchmark::State& state) {
  double load = 0, prepare = 0;
  int run = 0;
  for (auto _ : state) {
    load = medianMillis(5, [] { benchmark::DoNotOptimize(geo::readExtract(kMonaco)); });
    prepare = medianMillis(5, [&] {
      // A fresh cache every time: the whole preparation in the child process.
      benchmark::DoNotOptimize(geo::Region::open(kMonaco, {scratch("first-" + std::to_string(run++)), {}}));
    });
  }
  state.counters["first_preparation_ms"] = prepare;
  state.counters["load_from_source_ms"] = load;
  state.counters["ratio"] = prepare / load;
  state.counters["ratio_target"] = 1.5;
}
BENCHMARK(MonacoFirstPreparation)->Iterations(1)->Unit(benchmark::kMillisecond);

// The program started as a user starts it, through the splash to the first frame of the map,
// written to a file; the clock of the script is virtual, so the time is the start-up. The first
// launch also passes the first-run page.
double startToFirstMapFrame(const std::string& region, const fs::path& home, bool firstLaunch = false) {
  const auto script = home / "first-frame.txt";
  std::ofstream(script) << (firstLaunch ? "tap-view continueButton\n" : "")
                        << "wait 2.6\nscreenshot map.png\n";
  const std::string command = std::string(VENDROSK_PROGRAM) + " --headless --home '" + home.string() +
                              "' --region '" + region + "' --script '" + script.string() + "' --out '" +
                              (home / "frames").string() + "' >/dev/null 2>&1";
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return millisSince(start);
}

void StartToFirstMapFrame(benchmark::State& state) {
  const auto monacoHome = scratch("start-monaco"), emptyHome = scratch("start-empty");
  const std::string empty = regionbench::nearlyEmptyRegionFile();
  // The first launches prepare; the measured ones open prepared files.
  startToFirstMapFrame(kMonaco, monacoHome, true);
  startToFirstMapFrame(empty, emptyHome, true);
  double monaco = 0, nearlyEmpty = 0;
  for (auto _ : state) {
    std::vector<double> a, b;
    for (int i = 0; i < 7; ++i) {
      a.push_back(startToFirstMapFrame(kMonaco, monacoHome));
      b.push_back(startToFirstMapFrame(empty, emptyHome));
    }
    monaco = median(a);
    nearlyEmpty = median(b);
  }
  if (monaco < 0 || nearlyEmpty < 0) state.SkipWithError("the program failed");
  state.counters["monaco_ms"] = monaco;
  state.counters["nearly_empty_region_ms"] = nearlyEmpty;
  state.counters["ratio"] = monaco / nearlyEmpty;
  state.counters["ratio_target"] = 1.5;
}
BENCHMARK(StartToFirstMapFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

struct GridFigures {
  double openMs = 0, firstRouteMs = 0, peakMB = 0;
};

// Opens the prepared grid, routes once between two far corners' neighbourhoods, and reports
// the times and this process's peak resident memory.
GridFigures openAndRouteOnce(const std::string& path, const fs::path& cache, int seed) {
  GridFigures figures;
  const auto start = Clock::now();
  const auto region = geo::Region::open(path, {cache, {}});
  figures.openMs = millisSince(start);
  if (!region) return {-1, -1, -1};
  const auto routeStart = Clock::now();
  nav::Router router(nav::RoadGraph::fromRegion(*region.region));
  std::mt19937 random(seed);
  std::uniform_int_distribution<nav::NodeId> node(0,
                                                  static_cast<nav::NodeId>(router.graph().nodeCount() - 1));
  nav::RouteOptions options({nav::Waypoint(router.graph().coordinate(node(random))),
                             nav::Waypoint(router.graph().coordinate(node(random)))});
  options.includesAlternativeRoutes = false;
  benchmark::DoNotOptimize(router.calculate(options));
  figures.firstRouteMs = millisSince(routeStart);
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  figures.peakMB = static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;
  return figures;
}

// The same in a fresh process (this program started again), so that the peak memory is that of
// an app doing it.
GridFigures inFreshProcess(const std::string& path, const fs::path& cache, int seed) {
  const std::string command = "'" + fs::read_symlink("/proc/self/exe").string() + "' --open-and-route '" +
                              path + "' '" + cache.string() + "' " + std::to_string(seed);
  GridFigures figures{-1, -1, -1};
  if (FILE* child = ::popen(command.c_str(), "r")) {
    if (std::fscanf(child, "%lf %lf %lf", &figures.openMs, &figures.firstRouteMs, &figures.peakMB) != 3)
      figures = {-1, -1, -1};
    ::pclose(child);
  }
  return figures;
}

void GridRegionMillionJunctions(benchmark::State& state) {
  const std::string path = regionbench::gridRegionFile(1000);
  const auto cache = scratch("grid");
  const auto prepareStart = Clock::now();
  if (!geo::Region::open(path, {cache, {}})) state.SkipWithError("the grid could not be prepared");
  const double prepareMs = millisSince(prepareStart);
  std::vector<double> opens, routes, peaks;
  double load = 0;
  for (auto _ : state) {
    load = medianMillis(1, [&] { benchmark::DoNotOptimize(geo::readExtract(path)); });
    for (int i = 0; i < 9; ++i) {
      const auto figures = inFreshProcess(path, cache, i);
      opens.push_back(figures.openMs);
      routes.push_back(figures.firstRouteMs);
      peaks.push_back(figures.peakMB);
    }
  }
  state.counters["first_preparation_ms"] = prepareMs;
  state.counters["prepared_open_ms"] = median(opens);
  state.counters["load_from_source_ms"] = load;
  state.counters["open_over_load"] = median(opens) / load;
  state.counters["open_target_ms"] = 50;
  state.counters["first_route_p50_ms"] = median(routes);
  state.counters["first_route_target_ms"] = 20;
  state.counters["peak_rss_p50_MB"] = median(peaks);
  state.counters["peak_rss_max_MB"] = *std::max_element(peaks.begin(), peaks.end());
  state.counters["peak_rss_target_MB"] = 300;
}
BENCHMARK(GridRegionMillionJunctions)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == "--open-and-route") {
    const GridFigures figures = openAndRouteOnce(argv[2], argv[3], std::atoi(argv[4]));
    std::printf("%f %f %f\n", figures.openMs, figures.firstRouteMs, figures.peakMB);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The prepared files of this run (the grid's is over half a gigabyte); the generated extracts stay.
  std::error_code ignored;
  fs::remove_all(fs::temp_directory_path() / ("vendrosk-bench-" + std::to_string(::getpid())), ignored);
  return 0;
}
