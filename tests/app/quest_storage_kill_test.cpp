#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/App/settings_keys.h"
#include "app/MapScreen/quest_storage.h"
#include "platform/foundation/log.h"
#include "platform/foundation/temporary_folder.h"
#include "support/cpu_time_kill.h"

namespace vendrosk {
namespace {

using foundation::Data;
using foundation::UserDefaults;
using testsupport::cpuNanoseconds;
using testsupport::killAfterCpuTime;

// A long stored list with an unreadable entry every so often, and the identities of the quests
// that can be read from it.
struct DamagedList {
  std::string text;
  std::set<std::string> readableIds;
};

DamagedList damagedList() {
  DamagedList list;
  list.text = "[";
  for (int i = 0; i < 3000; ++i) {
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
    if (i > 0) list.text += ",";
    if (i % 100 == 7) {
      list.text += R"({"id":")" + std::string(id) + R"(","name":null})";
      continue;
    }
    list.text += R"({"id":")" + std::string(id) + R"(","name":"Quest )" + std::to_string(i) +
                 R"(","latitude":)" + std::to_string(43 + i * 0.001) + R"(,"longitude":7.4,"createdAt":)" +
                 std::to_string(800000000 + i) + R"(,"themeName":"Western"})";
    list.readableIds.insert(id);
  }
  list.text += "]";
  return list;
}

void store(const std::filesystem::path& file, const std::string& value) {
  UserDefaults(file).set(settings_key::kSavedQuestMarkers, Data(value.begin(), value.end()));
}

std::vector<std::string> copiesAside(const std::filesystem::path& folder) {
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.path().filename().string().starts_with("savedQuestMarkers.json.corrupt-")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    copies.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return copies;
}

// A child opens a damaged list (which keeps the original aside and writes the readable quests
// back) and goes on saving new quests; it is killed at a different point of that work in every
// round. Whatever it left, every readable quest is still stored, and once the stored value no
// longer holds the damaged list a whole copy of it lies beside the defaults.
TEST(QuestStorageKillTest, AKillDuringTheRewriteOfADamagedListLosesNoReadableQuest) {
  const DamagedList original = damagedList();
  foundation::LogCapture logs;
  const long perRewrite = [&] {
    foundation::TemporaryFolder scratch;
    store(scratch / "defaults.json", original.text);
    const long start = cpuNanoseconds();
    UserDefaults defaults(scratch / "defaults.json");
    QuestStorage storage(defaults);
    return cpuNanoseconds() - start;
  }();
  const int kRounds = static_cast<int>(std::clamp(800000000L / std::max(perRewrite, 1L), 12L, 60L));
  const auto start = std::chrono::steady_clock::now();
  const auto inBudget = [&] { return std::chrono::steady_clock::now() - start < std::chrono::seconds(5); };
  int roundsRewritten = 0;
  for (int round = 0; round < kRounds && (round < 12 || inBudget()); ++round) {
    foundation::TemporaryFolder folder;
    const auto file = folder / "defaults.json";
    store(file, original.text);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Spread over opening the store, the rewrite and the first saves after it.
      killAfterCpuTime(perRewrite / 8 + perRewrite * 2 * round / kRounds);
      UserDefaults defaults(file);
      QuestStorage storage(defaults);
      for (int i = 0;; ++i) storage.add(QuestMarker::create("New", -40 - i * 0.01, 0, "Western"));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

    UserDefaults reopened(file);
    const auto stored = reopened.data(settings_key::kSavedQuestMarkers);
    ASSERT_TRUE(stored) << "round " << round;
    const auto decoded = decodeQuestMarkers(*stored);
    std::set<std::string> ids;
    for (const auto& marker : decoded.markers) ids.insert(marker.id.uuidString());
    EXPECT_TRUE(
        std::includes(ids.begin(), ids.end(), original.readableIds.begin(), original.readableIds.end()))
        << "round " << round;
    const auto copies = copiesAside(folder.path());
    for (const auto& copy : copies) EXPECT_EQ(copy, original.text) << "round " << round;
    if (decoded.skipped.empty()) {
      ++roundsRewritten;
      EXPECT_FALSE(copies.empty()) << "round " << round << ": rewritten before the original was kept";
    }
  }
  EXPECT_GT(roundsRewritten, 0);
}

}  // namespace
}  // namespace vendrosk
