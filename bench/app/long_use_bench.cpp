// Memory over long use: a random user drives the app headless through tens of thousands of
// actions (styles, search, quests, guidance, sharing, a car connecting and leaving, frames drawn
// now and then), and what the process holds after 30,000 actions is set beside what it held after
// 3,000 in the same run. Nothing the app keeps may grow with the number of actions.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/main_queue.h"
#include "platform/foundation/temporary_folder.h"
#include "runner/app_session.h"
#include "runner/script.h"
#include "runner/session_inputs.h"

namespace {

using vendrosk::runner::Command;

// Views a user reaches on the phone's screens, and on the car's.
const std::vector<std::string> kPhoneViews = {
    "onboardingButton",  "locationButton",     "startButton",          "cancelButton",
    "stylePillView",     "shareButton",        "saveToPicturesButton", "closeShareSheetButton",
    "questsButton",      "saveWaypointButton", "questListDoneButton",  "deleteButton",
    "internalSearchBar", "searchResult1",      "searchResult2",        "waypointButton",
    "nextButton",        "getStartedControl",  "styleCard-Night City", "styleCard-Western",
};
const std::vector<std::string> kCarViews = {"searchButton", "result0",   "routeChoice1", "goButton",
                                            "cancelButton", "endButton", "zoomInButton", "backButton"};
const std::vector<std::string> kWords = {"casino", "port", "palace", "stade", "rue", "plage", "café"};

// One random action as a script line.
std::string randomAction(std::mt19937& random) {
  const auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution(low, high)(random);
  };
  const auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  char line[160];
  switch (std::uniform_int_distribution(0, 15)(random)) {
    case 0:
    case 1:
      std::snprintf(line, sizeof line, "tap %.0f %.0f", uniform(0, 390), uniform(0, 844));
      break;
    case 2:
    case 3:
    case 4:
      return "tap-view " + pick(kPhoneViews);
    case 5:
      std::snprintf(line, sizeof line, "long-press %.0f %.0f", uniform(20, 370), uniform(120, 700));
      break;
    case 6:
      std::snprintf(line, sizeof line, "drag %.0f %.0f %.0f %.0f %.1f", uniform(0, 390), uniform(0, 844),
                    uniform(0, 390), uniform(0, 844), uniform(0.1, 0.8));
      break;
    case 7:
      return "type " + pick(kWords);
    case 8:
      return std::uniform_int_distribution(0, 1)(random) ? "key return" : "key escape";
    case 9:
      std::snprintf(line, sizeof line, "location %.5f %.5f %.1f %.0f", uniform(43.725, 43.745),
                    uniform(7.410, 7.435), uniform(0, 15), uniform(0, 359));
      break;
    case 10:
    case 11:
      std::snprintf(line, sizeof line, "wait %.1f", uniform(0.1, 3));
      break;
    case 12:
      return std::uniform_int_distribution(0, 1)(random) ? "car connect" : "car disconnect";
    case 13:
      return "car tap-view " + pick(kCarViews);
    case 14:
      return "car type " + pick(kWords);
    default:
      return std::uniform_int_distribution(0, 1)(random) ? "screenshot frame.png" : "car screenshot car.png";
  }
  return line;
}

// Bytes handed out by the allocator and not yet freed.
double heapMegabytes() {
  const auto info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
}

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double peakResidentMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// Counters: heap in use, resident and peak resident size after the reference number of actions and
// after the long run, and the long run's resident and heap figures as shares of the reference.
void BM_LongUseMemory(benchmark::State& state) {
  const int reference = static_cast<int>(state.range(0)), total = static_cast<int>(state.range(1));
  for (auto _ : state) {
    foundation::TemporaryFolder folder;
    vendrosk::runner::Options options;
    options.headless = true;
    options.home = folder / "home";
    std::ostringstream messages;
    auto inputs = vendrosk::runner::loadSessionInputs(options, messages);
    if (!inputs) {
      state.SkipWithError(messages.str().c_str());
      return;
    }
    auto& queue = foundation::MainQueue::main();
    queue.clear();
    queue.useVirtualClock(0);
    std::mt19937 random(31);
    double heapAtReference = 0, residentAtReference = 0, peakAtReference = 0;
    {
      vendrosk::runner::AppSession session(options, std::move(*inputs));
      vendrosk::runner::ScriptRunner runner(session, folder / "frames", 2);
      for (int action = 1; action <= total; ++action) {
        auto parsed = vendrosk::runner::parseScript(randomAction(random) + "\n");
        // An action that finds nothing to act on (a missing view, no car) is a user's miss.
        (void)runner.run(std::get<std::vector<Command>>(parsed));
        if (action == reference) {
          heapAtReference = heapMegabytes();
          residentAtReference = residentMegabytes();
          peakAtReference = peakResidentMegabytes();
        }
      }
      state.counters["heap_MB_at_reference"] = heapAtReference;
      state.counters["heap_MB"] = heapMegabytes();
      state.counters["heap_ratio"] = heapMegabytes() / heapAtReference;
      state.counters["rss_MB_at_reference"] = residentAtReference;
      state.counters["rss_MB"] = residentMegabytes();
      state.counters["rss_ratio"] = residentMegabytes() / residentAtReference;
      state.counters["peak_rss_MB_at_reference"] = peakAtReference;
      state.counters["peak_rss_MB"] = peakResidentMegabytes();
      state.counters["peak_rss_ratio"] = peakResidentMegabytes() / peakAtReference;
    }
    queue.clear();
  }
}
BENCHMARK(BM_LongUseMemory)->Args({3000, 30000})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
