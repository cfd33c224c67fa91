#include "kits/navigation/history_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/temporary_folder.h"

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

}  // namespace
}  // namespace nav
