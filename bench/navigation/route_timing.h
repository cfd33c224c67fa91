#pragma once

// Route timings shared by the routing benchmarks: each pair routed alone and with alternatives,
// interleaved, so both figures come from the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

#include "kits/navigation/router.h"

namespace navbench {

using Pairs = std::vector<std::pair<location::Coordinate, location::Coordinate>>;

// This thread's CPU time in microseconds: percentiles that a busy shared machine does not inflate.
inline double threadMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct Timings {
  std::vector<double> micros, cpuMicros;
  double percentile(bool cpu, int p) {
    auto& values = cpu ? cpuMicros : micros;
    std::sort(values.begin(), values.end());
    return values[values.size() * p / 100];
  }
};

// One request; its answer.
inline nav::RoutingResult timedRoute(nav::Router& router,
                                     const std::pair<location::Coordinate, location::Coordinate>& pair,
                                     bool alternatives, Timings& timings) {
  nav::RouteOptions options({nav::Waypoint(pair.first, std::nullopt, "user"), nav::Waypoint(pair.second)});
  options.includesAlternativeRoutes = alternatives;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = threadMicros();
  auto result = router.calculate(options);
  timings.cpuMicros.push_back(threadMicros() - cpuStart);
  timings.micros.push_back(
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  return result;
}

// Routes one pair per iteration and reports the median and 99th percentile, in wall and CPU time.
inline void runPairs(benchmark::State& state, nav::Router& router, const Pairs& pairs, bool alternatives) {
  Timings timings;
  std::size_t next = 0, failures = 0;
  for (auto _ : state) {
    auto result = timedRoute(router, pairs[next++ % pairs.size()], alternatives, timings);
    failures += std::holds_alternative<nav::RoutingError>(result);
    benchmark::DoNotOptimize(result);
  }
  state.counters["p50_us"] = timings.percentile(false, 50);
  state.counters["p99_us"] = timings.percentile(false, 99);
  state.counters["cpu_p50_us"] = timings.percentile(true, 50);
  state.counters["cpu_p99_us"] = timings.percentile(true, 99);
  state.counters["failed"] = static_cast<double>(failures);
}

// Each pair routed alone and then with alternatives, one pair per iteration: the CPU-time median
// and 99th percentile of both, their ratios (targets: at most 2 and 4), and how many alternatives
// the requests got.
inline void compareWithAlternatives(benchmark::State& state, nav::Router& router, const Pairs& pairs) {
  Timings alone, with;
  std::size_t next = 0, failures = 0, alternatives = 0, offered = 0, requests = 0;
  double mainMetres = 0;
  for (auto _ : state) {
    const auto& pair = pairs[next++ % pairs.size()];
    benchmark::DoNotOptimize(timedRoute(router, pair, false, alone));
    const auto result = timedRoute(router, pair, true, with);
    ++requests;
    if (const auto* set = std::get_if<nav::RouteSet>(&result)) {
      alternatives += set->alternatives().size();
      offered += !set->alternatives().empty();
      mainMetres += set->mainRoute()->distance;
    } else {
      ++failures;
    }
  }
  const double main50 = alone.percentile(true, 50), main99 = alone.percentile(true, 99);
  const double with50 = with.percentile(true, 50), with99 = with.percentile(true, 99);
  state.counters["main_cpu_p50_us"] = main50;
  state.counters["main_cpu_p99_us"] = main99;
  state.counters["alt_cpu_p50_us"] = with50;
  state.counters["alt_cpu_p99_us"] = with99;
  state.counters["p50_ratio"] = with50 / main50;
  state.counters["p99_ratio"] = with99 / main99;
  state.counters["wall_p50_ratio"] = with.percentile(false, 50) / alone.percentile(false, 50);
  state.counters["alternatives_per_request"] =
      static_cast<double>(alternatives) / static_cast<double>(requests);
  state.counters["requests_offered_any"] = static_cast<double>(offered) / static_cast<double>(requests);
  state.counters["main_km_mean"] = mainMetres / 1000 / static_cast<double>(requests - failures);
  state.counters["failed"] = static_cast<double>(failures);
}

}  // namespace navbench
