/*
 * Checks UserDefaults, a key-value store held in memory and saved as one JSON object file when a
 * value is set or removed. Values are strings, booleans, integers, doubles and byte data, and
 * kinds JSON cannot express directly are written as tagged objects such as "$data" or "$double".
 * Loading keeps what it can read. An unreadable file, or one holding values the store cannot hold,
 * is kept aside under a "defaults.json.corrupt-" name and logged once. A failed write keeps the
 * new value in memory and leaves the old file, opening the store clears its own stale temporary
 * files, and standard() returns a shared store that ScopedStandard redirects.
 */
#include "platform/foundation/user_defaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/log.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/temporary_folder.h"
#include "support/defaults_write_recorder.h"

namespace foundation {
namespace {

// Reads the whole file byte for byte, so junk and embedded zero bytes compare exactly.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeRaw(const std::filesystem::path& file, const std::string& text) {
  // Writes exactly the given bytes without going through UserDefaults, to plant damaged or
  // hand-made files.
  std::ofstream(file, std::ios::binary) << text;
}

// Lists the copies UserDefaults has kept aside in the given folder, found by the
// "defaults.json.corrupt-" name prefix.
std::vector<std::filesystem::path> corruptCopies(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("defaults.json.corrupt-")) found.push_back(entry.path());
  return found;
}

// Each test gets its own temporary folder, so stores and kept copies never mix between tests.
class UserDefaultsTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  std::filesystem::path file() const { return folder / "defaults.json"; }
};

TEST_F(UserDefaultsTest, EveryKindSurvivesAReopenAndTheFileIsOneJsonObject) {
  const Data bytes{0x00, 0xFF, 0x10, 'a'};
  {
    UserDefaults defaults(file());
    defaults.set("text", "mapbox://styles/morvena/x");
    defaults.set("empty", std::string());
    defaults.set("view", std::string_view("from a view"));
    defaults.set("flag", true);
    defaults.set("count", 42);
    // 2 to the 53rd, at the edge of what a double holds exactly, must come back as the same int64.
    defaults.set("big", std::int64_t{1} << 53);
    defaults.set("ratio", 0.1);
    defaults.set("whole", 3.0);
    defaults.set("bytes", bytes);
    defaults.set("nothing", Data{});
  }
  const auto json = nlohmann::json::parse(readFile(file()));
  ASSERT_TRUE(json.is_object());
  // Byte data is written as an object whose only key is "$data", holding the bytes as text.
  EXPECT_EQ(json["bytes"], (nlohmann::json{{"$data", "AP8QYQ=="}}));
  // 3.0 is written as a JSON float, so it still reads back as a double, while 42 is written as an
  // integer.
  EXPECT_TRUE(json["whole"].is_number_float());
  EXPECT_TRUE(json["count"].is_number_integer());

  UserDefaults reopened(file());
  EXPECT_EQ(reopened.string("text"), "mapbox://styles/morvena/x");
  EXPECT_EQ(reopened.string("empty"), "");  // an empty string is a value, not an absence
  EXPECT_EQ(reopened.string("view"), "from a view");
  EXPECT_TRUE(reopened.boolValue("flag"));
  EXPECT_EQ(reopened.integer("count"), 42);
  EXPECT_EQ(reopened.integer("big"), std::int64_t{1} << 53);
  EXPECT_EQ(reopened.doubleValue("ratio"), 0.1);
  EXPECT_EQ(reopened.object("whole"), DefaultsValue(3.0));  // stays a double, not an integer
  EXPECT_EQ(reopened.data("bytes"), bytes);
  EXPECT_EQ(reopened.data("nothing"), Data{});
}

TEST_F(UserDefaultsTest, AbsentAndMismatchedReadsGiveTheEmptyAnswer) {
  UserDefaults defaults(file());
  defaults.set("text", "yes");
  defaults.set("number", 2.5);
  EXPECT_FALSE(defaults.contains("missing"));
  EXPECT_EQ(defaults.string("missing"), std::nullopt);
  EXPECT_FALSE(defaults.boolValue("missing"));
  EXPECT_EQ(defaults.integer("missing"), 0);
  EXPECT_EQ(defaults.data("missing"), std::nullopt);
  // A value of the wrong kind reads like a missing key, but numbers convert: 2.5 reads as true and
  // as the integer 2.
  EXPECT_EQ(defaults.string("number"), std::nullopt);
  EXPECT_EQ(defaults.data("text"), std::nullopt);
  EXPECT_FALSE(defaults.boolValue("text"));
  EXPECT_TRUE(defaults.boolValue("number"));
  EXPECT_EQ(defaults.integer("number"), 2);
}

TEST_F(UserDefaultsTest, ValuesJsonCannotSpellStillRoundTrip) {
  {
    UserDefaults defaults(file());
    // NaN and infinity have no JSON spelling. The check that no copy was kept aside shows the
    // reload read the file without treating it as damaged.
    defaults.set("nan", std::nan(""));
    defaults.set("inf", HUGE_VAL);
    defaults.set("weird \"key\"/\n", "ünïcödé ✓");
  }
  UserDefaults reopened(file());
  EXPECT_TRUE(std::isnan(reopened.doubleValue("nan")));
  EXPECT_EQ(reopened.doubleValue("inf"), HUGE_VAL);
  EXPECT_EQ(reopened.string("weird \"key\"/\n"), "ünïcödé ✓");
  EXPECT_TRUE(corruptCopies(folder.path()).empty());
}

TEST_F(UserDefaultsTest, RemoveAndOverwriteArePersistedAndRecordedInOrder) {
  UserDefaults defaults(file());
  // The recorder lists keys in the order they were written, and a remove counts as a write.
  const auto writes = testsupport::DefaultsWriteRecorder::attachTo(defaults);
  defaults.set("selectedMapStyle", "a");
  defaults.set("hasCompletedOnboarding", true);
  defaults.set("selectedMapStyle", "b");
  defaults.remove("hasCompletedOnboarding");
  EXPECT_EQ(writes->keys(), (std::vector<std::string>{"selectedMapStyle", "hasCompletedOnboarding",
                                                      "selectedMapStyle", "hasCompletedOnboarding"}));
  UserDefaults reopened(file());
  EXPECT_EQ(reopened.string("selectedMapStyle"), "b");
  EXPECT_FALSE(reopened.contains("hasCompletedOnboarding"));
}

TEST_F(UserDefaultsTest, AMissingFileIsAnEmptyStoreAndNothingIsWrittenUntilAChange) {
  // The folder on this path does not exist yet, and it stays absent until the first set creates it
  // along with the file.
  UserDefaults defaults(folder / "nested" / "defaults.json");
  EXPECT_FALSE(defaults.contains("anything"));
  EXPECT_FALSE(std::filesystem::exists(folder / "nested"));
  defaults.set("k", 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "nested" / "defaults.json"));
}

TEST_F(UserDefaultsTest, AnUnreadableFileIsMovedAsideLoggedOnceAndTheStoreStartsEmpty) {
  // Every case, from a value cut off half way to a zero-length file, must be handled as
  // unreadable.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not JSON", "{\"selectedMapStyle\": \"mapbox://"},
      {"torn in the middle of a value", "{\"a\": 1, \"b\": tr"},
      {"not an object", "[1, 2, 3]"},
      {"binary junk", std::string("\x00\xFF\xFE garbage", 11)},
      {"empty file", ""},
  };
  for (const auto& [label, content] : cases) {
    SCOPED_TRACE(label);
    TemporaryFolder own;
    const auto path = own / "defaults.json";
    // Each case gets its own folder so that exactly one kept copy can be counted.
    writeRaw(path, content);
    LogCapture logs;
    UserDefaults defaults(path);
    EXPECT_FALSE(defaults.contains("selectedMapStyle"));
    ASSERT_EQ(logs.standardOutput().size(), 1u);
    EXPECT_NE(logs.standardOutput()[0].find("moved to"), std::string::npos);
    const auto aside = corruptCopies(own.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), content);  // the user's data is kept, not lost
    // The unreadable file is moved rather than copied, which leaves the path free for the next
    // save.
    EXPECT_FALSE(std::filesystem::exists(path));
    // The store works normally afterwards.
    defaults.set("selectedMapStyle", "x");
    EXPECT_EQ(UserDefaults(path).string("selectedMapStyle"), "x");
  }
}

TEST_F(UserDefaultsTest, ValuesTheStoreCannotHoldAreSkippedAndEveryOtherKeyIsKept) {
  // Null, an array, a "$data" object whose text gives no bytes, and an untagged object are values
  // the store cannot hold; the other keys load normally.
  const std::string original = R"({"selectedMapStyle": "night", "lastSearch": null, "onboarded": true,
    "list": [1, 2], "d": {"$data": "***"}, "other": {"a": 1}, "count": 3})";
  writeRaw(file(), original);
  {
    LogCapture logs;
    UserDefaults defaults(file());
    EXPECT_EQ(defaults.string("selectedMapStyle"), "night");
    EXPECT_TRUE(defaults.boolValue("onboarded"));
    EXPECT_EQ(defaults.integer("count"), 3);
    for (const char* skipped : {"lastSearch", "list", "d", "other"}) EXPECT_FALSE(defaults.contains(skipped));
    // A single log line names every skipped key in quotes, rather than one line per key.
    ASSERT_EQ(logs.standardOutput().size(), 1u);
    for (const char* skipped : {"\"lastSearch\"", "\"list\"", "\"d\"", "\"other\""})
      EXPECT_NE(logs.standardOutput()[0].find(skipped), std::string::npos) << logs.standardOutput()[0];
    const auto aside = corruptCopies(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), original);
  }
  // The file now holds what was kept: a reopen reads it silently and makes no second copy.
  LogCapture logs;
  // The earlier load rewrote the file with only the kept values, so this load finds nothing to
  // skip and makes no new copy.
  UserDefaults reopened(file());
  EXPECT_EQ(reopened.string("selectedMapStyle"), "night");
  EXPECT_TRUE(logs.standardOutput().empty());
  EXPECT_EQ(corruptCopies(folder.path()).size(), 1u);
}

TEST_F(UserDefaultsTest, AReadableFileLeavesNoCopyAside) {
  writeRaw(file(), R"({"selectedMapStyle": "night", "n": {"$double": "nan"}})");
  LogCapture logs;
  UserDefaults defaults(file());
  EXPECT_EQ(defaults.string("selectedMapStyle"), "night");
  // A "$double" tagged value reads back as a double, here NaN, and is not treated as damage.
  EXPECT_TRUE(std::isnan(defaults.doubleValue("n")));
  EXPECT_TRUE(logs.standardOutput().empty());
  EXPECT_TRUE(corruptCopies(folder.path()).empty());
}

TEST_F(UserDefaultsTest, AFolderInPlaceOfTheFileIsMovedAsideToo) {
  // A directory at the file's path cannot be read as the file; it is moved aside, and later sets
  // still save.
  std::filesystem::create_directories(file());
  LogCapture logs;
  UserDefaults defaults(file());
  EXPECT_EQ(logs.standardOutput().size(), 1u);
  defaults.set("k", "v");
  EXPECT_EQ(UserDefaults(file()).string("k"), "v");
}

TEST_F(UserDefaultsTest, AFailedWriteIsLoggedKeepsTheValueInMemoryAndLeavesTheOldFile) {
  UserDefaults defaults(file());
  defaults.set("k", "old");
  {
    // While ScopedWriteFailure lives, writes fail. The set logs one line and changes the value in
    // memory, and the file keeps "old".
    ScopedWriteFailure diskFull;
    LogCapture logs;
    defaults.set("k", "new");
    EXPECT_EQ(logs.standardOutput().size(), 1u);
  }
  EXPECT_EQ(defaults.string("k"), "new");
  EXPECT_EQ(UserDefaults(file()).string("k"), "old");
}

// Writes killed half way leave "defaults.json.tmp-XXXXXX" files. Opening the store removes ours once
// a day old; a younger one may be another instance's write in progress, and other names are not ours.
TEST_F(UserDefaultsTest, OpeningRemovesOnlyItsOwnTemporaryFilesOlderThanADay) {
  namespace fs = std::filesystem;
  writeRaw(file(), R"({"k":"v"})");
  const auto now = fs::file_time_type::clock::now();
  struct Case {
    const char* name;
    std::chrono::hours age;
    bool removed;
  };
  // Each planted file gets an age through its modification time. Only a "defaults.json.tmp-" name
  // with a six-character suffix that is older than 24 hours is removed.
  const Case cases[] = {
      {"defaults.json.tmp-a1B2c3", std::chrono::hours(25), true},
      {"defaults.json.tmp-Zz9Yy8", std::chrono::hours(24 * 30), true},
      {"defaults.json.tmp-q7W8e9", std::chrono::hours(23), false},        // maybe being written now
      {"defaults.json.tmp-notes.txt", std::chrono::hours(48), false},     // not a name we make
      {"other.json.tmp-a1B2c3", std::chrono::hours(48), false},           // another file's
      {"defaults.json.corrupt-20260101", std::chrono::hours(48), false},  // a kept copy
  };
  for (const Case& c : cases) {
    writeRaw(folder / c.name, "{");
    // Backdates the modification time, which is what the age check reads.
    fs::last_write_time(folder / c.name, now - c.age);
  }
  EXPECT_EQ(UserDefaults(file()).string("k"), "v");
  for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
}

TEST_F(UserDefaultsTest, StandardFollowsTheScopedStoreThenTheHomeFolder) {
  TemporaryFolder home;
  // With the home folder overridden, standard() keeps its file as "defaults.json" inside it.
  paths::ScopedOverrides paths({.home = home.path()});
  UserDefaults::standard().set("where", "home");
  EXPECT_EQ(UserDefaults::standard().file(), home / "defaults.json");
  {
    // ScopedStandard makes standard() return its own store on the given folder, which starts
    // without the home store's keys. Once the scope ends, standard() is the home store again, and
    // the scoped value stays in the test folder's file.
    UserDefaults::ScopedStandard scoped(folder.path());
    EXPECT_EQ(&UserDefaults::standard(), &scoped.defaults());
    EXPECT_FALSE(UserDefaults::standard().contains("where"));
    UserDefaults::standard().set("where", "scoped");
  }
  EXPECT_EQ(UserDefaults::standard().string("where"), "home");
  EXPECT_EQ(UserDefaults(file()).string("where"), "scoped");
}

}  // namespace
}  // namespace foundation
