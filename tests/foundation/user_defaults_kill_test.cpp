#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/foundation/log.h"
#include "platform/foundation/temporary_folder.h"
#include "platform/foundation/user_defaults.h"

namespace foundation {
namespace {

// A value big enough that encoding and writing it take a good share of each save.
std::string payload(int generation) {
  return std::string(256 * 1024, static_cast<char>('a' + generation % 26));
}

// Arms a timer that sends SIGKILL once the process has used `nanoseconds` of CPU time. CPU
// time, not wall time, so that the kill lands inside the work of a save (encoding, writing)
// rather than mostly in the waits for the disk.
void killAfterCpuTime(long nanoseconds) {
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGKILL;
  timer_t timer;
  if (::timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &timer) != 0) ::_exit(2);
  itimerspec when{};
  when.it_value.tv_sec = nanoseconds / 1000000000;
  when.it_value.tv_nsec = nanoseconds % 1000000000;
  if (::timer_settime(timer, 0, &when, nullptr) != 0) ::_exit(2);
}

long cpuNanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1000000000L + now.tv_nsec;
}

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
