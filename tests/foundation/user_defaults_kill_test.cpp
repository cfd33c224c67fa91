#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/foundation/log.h"
#include "platform/foundation/temporary_folder.h"
#include "platform/foundation/user_defaults.h"
#include "support/cpu_time_kill.h"

namespace foundation {
namespace {

// A value big enough that encoding and writing it take a good share of each save.
std::string payload(int generation) {
  return std::string(256 * 1024, static_cast<char>('a' + generation % 26));
}

using testsupport::cpuNanoseconds;
using testsupport::killAfterCpuTime;

// CPU time of one save of the test's values, measured here so that the kill points cover a few
// saves whatever the build (optimised, or slowed down by sanitizers).
long cpuTimeOfOneSave(const std::filesystem::path& folder) {
  UserDefaults scratch(folder / "defaults.json");
  const long start = cpuNanoseconds();
  for (int generation = 0; generation < 4; ++generation) {
    scratch.set("payload", payload(generation));
    scratch.set("generation", generation);
  }
  return (cpuNanoseconds() - start) / 4;
}

// A child rewrites the store in a loop and is killed at a different point of its work in every
// round; whatever it left must load cleanly and hold one whole generation of the value.
TEST(UserDefaultsKillTest, AKilledWriterNeverLeavesAFileThatFailsToLoad) {
  TemporaryFolder folder;
  const auto file = folder / "defaults.json";
  const long perSave = [] {
    TemporaryFolder scratch;
    return cpuTimeOfOneSave(scratch.path());
  }();
  // Many rounds where saves are cheap; fewer where sanitizers make every save slow.
  const int kRounds = static_cast<int>(std::clamp(600000000L / std::max(perSave, 1L), 16L, 100L));
  // Waits for the disk vary with the machine's load; past a few seconds, stop adding rounds.
  const auto start = std::chrono::steady_clock::now();
  const auto inBudget = [&] { return std::chrono::steady_clock::now() - start < std::chrono::seconds(4); };
  int roundsWithAValue = 0;
  for (int round = 0; round < kRounds && (round < 16 || inBudget()); ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Spread the kill points over the first four saves, at uneven offsets within each.
      killAfterCpuTime(perSave / 4 + perSave * ((round * 37) % (4 * kRounds)) / kRounds);
      UserDefaults defaults(file);
      for (int generation = round * 1000;; ++generation) {
        defaults.set("payload", payload(generation));
        defaults.set("generation", generation);
      }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

    LogCapture logs;  // a load that met a torn file would log and move it aside
    UserDefaults reopened(file);
    EXPECT_TRUE(logs.standardOutput().empty()) << "round " << round;
    if (!reopened.contains("payload")) continue;
    ++roundsWithAValue;
    const std::string value = *reopened.string("payload");
    ASSERT_EQ(value.size(), payload(0).size()) << "round " << round;
    EXPECT_EQ(value.find_first_not_of(value[0]), std::string::npos) << "round " << round;
  }
  EXPECT_GT(roundsWithAValue, 0);
}

}  // namespace
}  // namespace foundation
