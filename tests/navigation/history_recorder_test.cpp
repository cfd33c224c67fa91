#include "kits/navigation/history_recorder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/temporary_folder.h"
#include "support/cpu_time_kill.h"

namespace nav {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> found;
  for (std::string line; std::getline(in, line);) found.push_back(line);
  return found;
}

std::uintmax_t folderBytes(const fs::path& folder) {
  std::uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(folder)) total += entry.file_size();
  return total;
}

location::Location fix(double t) {
  location::Location at(43.7347, 7.4206);
  at.timestamp = t;
  return at;
}

// A phone left on records a fix a second for ever: one trip's file stops at its cap and says so
// once, and the trip goes on without it.
TEST(HistoryRecorderTest, ATripStopsRecordingAtTheFileCapWithOneLine) {
  foundation::TemporaryFolder folder;
  HistoryRecorder recorder(folder.path(), {.fileBytes = 4000, .folderBytes = 100'000, .folderFiles = 10});
  recorder.beginSession("freeDrive");
  testing::internal::CaptureStderr();
  for (int second = 0; second < 200; ++second) recorder.recordLocation(fix(second), fix(second));
  recorder.recordEvent({"arrived", {}, 200});
  const std::string said = testing::internal::GetCapturedStderr();

  EXPECT_FALSE(recorder.isRecording());
  EXPECT_LE(fs::file_size(*recorder.currentFile()), 4000u);
  EXPECT_GT(fs::file_size(*recorder.currentFile()), 3000u) << "filled up to the cap";
  const auto written = lines(*recorder.currentFile());
  ASSERT_FALSE(written.empty());
  EXPECT_NE(written.back().find("\"location\""), std::string::npos) << "whole lines only";
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("History recording stopped: " + recorder.currentFile()->string()), std::string::npos);

  // The next trip records again.
  recorder.beginSession("activeGuidance");
  EXPECT_TRUE(recorder.isRecording());
}

// Old trips make way for new ones, oldest first, so the folder never holds more than its limits.
TEST(HistoryRecorderTest, TheFolderKeepsWithinItsLimitsDroppingTheOldestTrips) {
  struct Case {
    const char* what;
    HistoryLimits limits;
    std::size_t keptFiles;
  };
  const Case cases[] = {
      {"by count", {.fileBytes = 2000, .folderBytes = 1'000'000, .folderFiles = 3}, 3},
      {"by size", {.fileBytes = 2000, .folderBytes = 6000, .folderFiles = 100}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    foundation::TemporaryFolder folder;
    std::ofstream(folder / "notes.txt") << std::string(10'000, 'x');  // not a recording: left alone
    HistoryRecorder recorder(folder.path(), c.limits);
    std::vector<fs::path> trips;
    for (int trip = 0; trip < 8; ++trip) {
      testing::internal::CaptureStderr();
      recorder.beginSession("freeDrive");
      for (int second = 0; second < 100; ++second) recorder.recordLocation(fix(second), fix(second));
      recorder.endSession();
      testing::internal::GetCapturedStderr();
      trips.push_back(*recorder.currentFile());
      // File times order the trips; give each its own second.
      fs::last_write_time(trips.back(), fs::file_time_type::clock::now() - std::chrono::hours(8 - trip));
    }
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    for (std::size_t i = 0; i < trips.size(); ++i)
      EXPECT_EQ(fs::exists(trips[i]), i + c.keptFiles >= trips.size()) << i;
    EXPECT_LE(folderBytes(folder.path()) - 10'000, c.limits.folderBytes);
  }
}

std::vector<fs::path> recordings(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

// One short trip of its own: a session line and `fixes` location lines.
void recordTrip(HistoryRecorder& recorder, int fixes) {
  recorder.beginSession("freeDrive");
  for (int second = 0; second < fixes; ++second) recorder.recordLocation(fix(second), fix(second));
  recorder.endSession();
}

// Every trip keeps its own whole file, whether the trips come from one launch, from launches
// following each other within a second (each recorder counts from one again) or from two
// programs at once.
TEST(HistoryRecorderTest, EveryTripGetsAFileOfItsOwnAcrossLaunchesAndProcesses) {
  foundation::TemporaryFolder folder;
  for (int launch = 0; launch < 10; ++launch) {
    HistoryRecorder recorder(folder.path());
    recordTrip(recorder, 3);
  }
  for (int process = 0; process < 2; ++process) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int launch = 0; launch < 3; ++launch) {
        HistoryRecorder recorder(folder.path());
        recordTrip(recorder, 3);
      }
      ::_exit(0);
    }
  }
  for (int process = 0; process < 2; ++process) {
    int status = 0;
    ASSERT_GT(::wait(&status), 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const auto files = recordings(folder.path());
  ASSERT_EQ(files.size(), 16u);
  for (const auto& file : files) EXPECT_EQ(lines(file).size(), 4u) << file;
}

// A disk that fills up mid-trip leaves whole lines, and a trip that could write nothing leaves
// no file: the file-size limit of a child process stands in for the full disk.
TEST(HistoryRecorderTest, AFullDiskLeavesWholeLinesAndNoEmptyFiles) {
  for (const rlim_t room : {rlim_t{0}, rlim_t{20}, rlim_t{700}}) {
    SCOPED_TRACE(room);
    foundation::TemporaryFolder folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{room, room};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::close(STDERR_FILENO);  // the one line that says so is not this test's business
      HistoryRecorder recorder(folder.path());
      recordTrip(recorder, 20);
      ::_exit(recorder.isRecording() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const auto& file : recordings(folder.path())) {
      std::ifstream in(file, std::ios::binary);
      const std::string text(std::istreambuf_iterator<char>(in), {});
      ASSERT_FALSE(text.empty()) << file;
      EXPECT_EQ(text.back(), '\n') << file;
      for (const auto& line : lines(file)) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
    if (room < 50) {
      EXPECT_TRUE(recordings(folder.path()).empty());
    }
  }
}

// Short launches killed at any moment, one after another in the same folder and second: every
// trip that was begun keeps its own file (but perhaps the one a kill cut off as it began), and no
// file mixes two trips.
TEST(HistoryRecorderTest, LaunchesKilledMidTripNeverCostAnotherTripItsFile) {
  foundation::TemporaryFolder folder;
  const auto begun = folder / "begun.log";
  const fs::path recordings = folder / "historyRecordings";
  constexpr int kRounds = 30;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(STDERR_FILENO);
      const int log = ::open(begun.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      // Limits far away: no trip makes way for another here.
      HistoryRecorder recorder(recordings, {.folderBytes = 1'000'000'000, .folderFiles = 1'000'000});
      // Armed once the recorder stands, so that the kill lands among trips: on a loaded machine a
      // forked child's page faults and the folder's scan can use any fixed budget before a trip,
      // and a trip alone takes milliseconds.
      testsupport::killAfterCpuTime(5'000'000 + 1'000'000L * (round % 17));
      for (int trip = 0;; ++trip) {
        const std::string mark = std::to_string(round * 1000 + trip) + "\n";
        if (::write(log, mark.data(), mark.size()) < 0) ::_exit(2);
        recorder.beginSession("freeDrive");
        for (int second = 0; second < 20; ++second)
          recorder.recordLocation(fix(round * 1000 + trip), fix(round * 1000 + trip));
        recorder.endSession();
      }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
  }
  std::set<long> tripsFound;
  for (const auto& file : fs::directory_iterator(recordings)) {
    std::set<long> tripsInFile;
    for (const auto& line : lines(file.path())) {
      const auto json = nlohmann::json::parse(line, nullptr, false);
      if (json.is_discarded()) continue;  // a line a kill cut short
      if (json.at("type") == "location") tripsInFile.insert(json.at("timestamp").get<long>());
    }
    EXPECT_LE(tripsInFile.size(), 1u) << file.path();
    tripsFound.insert(tripsInFile.begin(), tripsInFile.end());
  }
  std::ifstream log(begun);
  long tripsBegun = 0;
  for (std::string line; std::getline(log, line);) ++tripsBegun;
  EXPECT_GT(tripsBegun, kRounds);
  // Each kill may cut off the trip it came in before its first fix was written.
  EXPECT_GE(static_cast<long>(tripsFound.size()), tripsBegun - kRounds);
}

}  // namespace
}  // namespace nav
