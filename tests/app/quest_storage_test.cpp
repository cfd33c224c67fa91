/*
 * Tests of QuestStorage, which keeps quest markers as a JSON array under one user-defaults key.
 * Each test runs in an AppEnvironment with sequential UUIDs and a fixed date base, so stored text
 * can be compared exactly. Loading reads each entry on its own: readable entries are kept and the
 * rest are named in one log line. The original value is then copied to a
 * "savedQuestMarkers.json.corrupt-" file beside the defaults, and only then is the readable list
 * written back. Adding refuses a quest near a stored one, removing always rewrites, and a list
 * that cannot be encoded leaves the previous stored value in place.
 */
#include "app/MapScreen/quest_storage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/App/settings_keys.h"
#include "app_environment.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/main_queue.h"

namespace vendrosk {
namespace {

using foundation::Data;
using foundation::Date;
using foundation::UUID;

Data bytes(std::string_view text) {
  return Data(text.begin(), text.end());
}
// Renders stored data as text, or "<absent>" when the key holds no data.
std::string text(const std::optional<Data>& data) {
  return data ? std::string(data->begin(), data->end()) : "<absent>";
}

class QuestStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::MainQueue::main().useVirtualClock(); }
  void TearDown() override { foundation::MainQueue::main().clear(); }

  // Every fixture quest has the theme "Western"; its id and createdAt come from the scoped
  // generators.
  QuestMarker quest(std::string name, double latitude, double longitude) {
    return QuestMarker::create(std::move(name), latitude, longitude, "Western");
  }
  // Reads through the standard defaults, which the environment's ScopedStandard makes the same
  // store as env.defaults().
  std::string stored() const {
    return text(foundation::UserDefaults::standard().data(settings_key::kSavedQuestMarkers));
  }

  testing::AppEnvironment env;
  // Sequential ids make the first created quest's id end in 1, as the stored text below shows.
  foundation::ScopedUUIDGenerator ids{foundation::ScopedUUIDGenerator::sequential()};
  foundation::ScopedDateBase clock{Date{800000000.5}};
};

// The compact form has no spaces and writes members in the order id, name, latitude, longitude,
// createdAt, themeName. Only the quotes in the name are escaped; the slash and é are written as
// they are. createdAt keeps its fractional 0.5, and exactly one key is written.
TEST_F(QuestStorageTest, StartsEmptyAndTheFirstAddStoresAOneElementArrayInTheCompactForm) {
  QuestStorage storage(env.defaults());
  EXPECT_TRUE(storage.markers().empty());
  EXPECT_TRUE(storage.add(quest("Casino \"Royale\" / Café", 43.7396, 7.4278)));
  EXPECT_EQ(stored(),
            R"([{"id":"00000000-0000-0000-0000-000000000001","name":"Casino \"Royale\" / Café",)"
            R"("latitude":43.7396,"longitude":7.4278,"createdAt":800000000.5,"themeName":"Western"}])");
  EXPECT_EQ(env.defaultsWrites->keys(),
            std::vector<std::string>{std::string(settings_key::kSavedQuestMarkers)});
}

// A value near the edge of double precision, a tiny negative time, a repeating fraction, an empty
// name and non-ASCII text all survive a write and a reload unchanged, so numbers must be written
// with enough digits to round-trip.
TEST_F(QuestStorageTest, QuestsReadBackExactlyInTheirOrder) {
  const std::vector<QuestMarker> saved = {
      {*UUID::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"), "A", 0.1 + 0.2, -179.99999999999997, Date{-1e-9},
       "8-bit"},
      {UUID::random(), "", 1e-300, 7.4246, Date{1.0 / 3.0}, "Default"},
      {UUID::random(), "Ωmega ✓", -90, 180, Date{800000000.123456789}, "Night City"},
  };
  {
    QuestStorage storage(env.defaults());
    for (const auto& marker : saved) ASSERT_TRUE(storage.add(marker));
  }
  QuestStorage reloaded(env.defaults());
  EXPECT_EQ(reloaded.markers(), saved);
}

TEST_F(QuestStorageTest, TheReaderAcceptsAnyMemberOrderExtraMembersEscapesIntegersAndLowerCaseIds) {
  env.defaults().set(settings_key::kSavedQuestMarkers,
                     bytes(R"([{"themeName":"Treasure","extra":[1,{"x":null}],)"
                           R"("createdAt":5,"longitude":7,"latitude":43.5,)"
                           R"("name":"Caf\u00e9 \/ Bar","id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"}])"));
  QuestStorage storage(env.defaults());
  const auto markers = storage.markers();
  ASSERT_EQ(markers.size(), 1u);
  const QuestMarker& marker = markers[0];
  EXPECT_EQ(marker.id.uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(marker.name, "Café / Bar");
  EXPECT_EQ(marker.latitude, 43.5);
  EXPECT_EQ(marker.longitude, 7.0);
  EXPECT_EQ(marker.createdAt, Date{5});
  EXPECT_EQ(marker.themeName, "Treasure");
}

// The copies of unreadable stored lists kept beside the defaults, by content.
std::vector<std::string> keptAside(const foundation::UserDefaults& defaults) {
  // Each copy is deleted after it is read, so a later call sees only copies made since the last
  // one.
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(defaults.file().parent_path())) {
    if (!entry.path().filename().string().starts_with("savedQuestMarkers.json.corrupt-")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    copies.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(entry.path());
  }
  return copies;
}

// Each case stores a damaged value, loads it, and checks the kept names, a single log line holding
// the note in parentheses and the copy's file name, and one copy holding exactly the original.
// Entries are numbered from 1. A value that is not an array keeps nothing. A break in the JSON
// cuts the list short after the entries read so far. A number too large for a double or invalid
// UTF-8 spoils only its own entry, and brackets or commas inside a string never split entries.
TEST_F(QuestStorageTest, UnreadableEntriesAreSkippedNamedInOneLineAndTheOriginalIsKeptBeforeTheRewrite) {
  const std::string a =
      R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A","latitude":1,"longitude":2,"createdAt":3,"themeName":"T"})";
  const std::string b =
      R"({"id":"0A4B8C3E-5F6D-4E7A-8B9C-0D1E2F3A4B5C","name":"B","latitude":4,"longitude":5,"createdAt":6,"themeName":"T"})";
  struct Case {
    const char* label;
    std::string value;
    std::vector<std::string> kept;
    std::string note;  // what the log line says was skipped
  };
  const Case cases[] = {
      {"not JSON", "not json", {}, "the value is not a JSON array"},
      {"empty data", "", {}, "the value is not a JSON array"},
      {"an object, not an array", a, {}, "the value is not a JSON array"},
      {"a string", "\"quests\"", {}, "the value is not a JSON array"},
      {"cut short", "[" + a + R"(,{"id":)", {"A"}, "entry 2: not valid JSON; the list is cut short"},
      {"an element that is not an object", "[" + a + ",42," + b + "]", {"A", "B"}, "entry 2: not an object"},
      {"lacks themeName",
       R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"B","latitude":1,"longitude":2,"createdAt":3},)" +
           b + "]",
       {"B"},
       "entry 1: no \"themeName\""},
      {"latitude as text",
       "[" + a +
           R"(,{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"C","latitude":"1","longitude":2,"createdAt":3,"themeName":"T"}])",
       {"A"},
       "entry 2: \"latitude\" is not a number"},
      {"null member",
       R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A","latitude":null,"longitude":2,"createdAt":3,"themeName":"T"},)" +
           b + "]",
       {"B"},
       "entry 1: \"latitude\" is not a number"},
      {"createdAt as a date text",
       "[" + b +
           R"(,{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A","latitude":1,"longitude":2,"createdAt":"2026-01-01","themeName":"T"}])",
       {"B"},
       "entry 2: \"createdAt\" is not a number"},
      {"id not a UUID and id as number",
       R"([{"id":"quest-1","name":"A","latitude":1,"longitude":2,"createdAt":3,"themeName":"T"},)" + b +
           R"(,{"id":1,"name":"C","latitude":1,"longitude":2,"createdAt":3,"themeName":"T"}])",
       {"B"},
       "entry 1: \"id\" is not a UUID; entry 3: \"id\" is not text"},
      {"number out of range",
       "[" + a + "," + b.substr(0, b.find("\"latitude\":4")) +
           R"("latitude":1e999,"longitude":5,"createdAt":6,"themeName":"T"}])",
       {"A"},
       "entry 2: not valid JSON"},
      {"invalid UTF-8",
       "[{\"id\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"name\":\"\xff\",\"latitude\":1,\"longitude\":2,"
       "\"createdAt\":3,\"themeName\":\"T\"}," +
           b + "]",
       {"B"},
       "entry 1: not valid JSON"},
      {"trailing garbage", "[" + a + "] x", {"A"}, "text after the list"},
      {"brackets and commas inside names",
       R"([{"name":"x],[\"y\",{","id":1},)" + b + "]",
       {"B"},
       "entry 1: \"id\" is not text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    env.defaults().set(settings_key::kSavedQuestMarkers, bytes(c.value));
    env.logs.clear();
    QuestStorage storage(env.defaults());
    std::vector<std::string> names;
    for (const auto& marker : storage.markers()) names.push_back(marker.name);
    EXPECT_EQ(names, c.kept);
    const auto lines = env.logs.standardOutput();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("(" + c.note + ")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("savedQuestMarkers.json.corrupt-"), std::string::npos) << lines[0];
    EXPECT_EQ(keptAside(env.defaults()), std::vector<std::string>{c.value});
    // What could be read is stored back, so the next launch reads it cleanly and quietly.
    env.logs.clear();
    // The second load reads the rewritten value: the same markers, with no log line and no new
    // copy.
    EXPECT_EQ(QuestStorage(env.defaults()).markers(), storage.markers());
    EXPECT_TRUE(env.logs.standardOutput().empty());
    EXPECT_TRUE(keptAside(env.defaults()).empty());
  }
  // A value of another kind under the key is kept aside too.
  env.defaults().set(settings_key::kSavedQuestMarkers, "[" + a + "]");
  EXPECT_TRUE(QuestStorage(env.defaults()).markers().empty());
  EXPECT_EQ(keptAside(env.defaults()), std::vector<std::string>{"[" + a + "]"});
}

// With writes failing, no copy can be made, so loading logs "could not keep a copy" and writes
// nothing back, leaving the original stored. The first add after writes work again makes the copy
// before storing, and the result holds the readable quest plus the new one.
TEST_F(QuestStorageTest, WhenNoCopyCanBeKeptTheOriginalStaysUntilASaveThatKeepsItFirst) {
  const std::string original =
      R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A","latitude":1,"longitude":2,"createdAt":3,"themeName":"T"},{}])";
  env.defaults().set(settings_key::kSavedQuestMarkers, bytes(original));
  std::optional<QuestStorage> storage;
  {
    foundation::ScopedWriteFailure fullDisk;
    env.logs.clear();
    storage.emplace(env.defaults());
    ASSERT_EQ(env.logs.standardOutput().size(), 1u);
    EXPECT_NE(env.logs.standardOutput()[0].find("could not keep a copy"), std::string::npos);
  }
  EXPECT_EQ(storage->markers().size(), 1u);
  EXPECT_EQ(stored(), original);  // nothing written back without the copy
  EXPECT_TRUE(keptAside(env.defaults()).empty());
  ASSERT_TRUE(storage->add(quest("New", 9, 9)));
  EXPECT_EQ(keptAside(env.defaults()), std::vector<std::string>{original});
  EXPECT_EQ(QuestStorage(env.defaults()).markers().size(), 2u);
}

// A quest is refused only when it is close to some stored quest in both coordinates, and that
// quest need not be the newest. Being 0.00009 off in both is refused, while 0.0001 off in latitude
// alone or 0.0002 off in longitude alone is stored.
TEST_F(QuestStorageTest, AQuestCloserThanTheLimitInBothCoordinatesToAnyStoredOneIsRefused) {
  QuestStorage storage(env.defaults());
  ASSERT_TRUE(storage.add(quest("Palace", 43.7384, 7.4246)));
  ASSERT_TRUE(storage.add(quest("Port", 43.7350, 7.4210)));
  struct Case {
    const char* label;
    double latitude, longitude;
    bool stored;
  };
  const Case cases[] = {
      {"same place, other name", 43.7384, 7.4246, false},
      {"0.00009 off in both", 43.7384 + 0.00009, 7.4246 - 0.00009, false},
      {"near the first, not the newest", 43.73845, 7.42455, false},
      {"0.0001 off in latitude", 43.7384 + 0.0001, 7.4246, true},
      {"0.0002 off in longitude", 43.7384, 7.4246 + 0.0002, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::size_t count = storage.markers().size();
    const std::string before = stored();
    // Counting recorded writes shows that a refused add makes no write at all, not even one with
    // identical text.
    const std::size_t writes = env.defaultsWrites->keys().size();
    EXPECT_EQ(storage.add(quest("Other", c.latitude, c.longitude)), c.stored);
    EXPECT_EQ(storage.markers().size(), count + (c.stored ? 1 : 0));
    if (!c.stored) {
      EXPECT_EQ(stored(), before);
      EXPECT_EQ(env.defaultsWrites->keys().size(), writes);  // nothing written at all
    }
  }
  EXPECT_EQ(QuestStorage(env.defaults()).markers(), storage.markers());
}

// remove drops every quest with the identity, including a twin at another place; the remaining
// quests keep their order.
TEST_F(QuestStorageTest, RemoveDropsEveryQuestWithTheIdentityKeepsTheOrderAndAlwaysRewrites) {
  QuestStorage storage(env.defaults());
  const QuestMarker a = quest("A", 1, 1), b = quest("B", 2, 2), c = quest("C", 3, 3);
  QuestMarker aTwin = a;  // same identity, another place
  aTwin.latitude = 4;
  for (const auto& marker : {a, b, aTwin, c}) ASSERT_TRUE(storage.add(marker));

  storage.remove(a.id);
  EXPECT_EQ(storage.markers(), (std::vector<QuestMarker>{b, c}));
  EXPECT_EQ(QuestStorage(env.defaults()).markers(), storage.markers());

  // An unknown identity changes nothing in memory but the stored value is written again.
  env.defaults().set(settings_key::kSavedQuestMarkers, bytes("stale"));
  storage.remove(*UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
  EXPECT_EQ(storage.markers(), (std::vector<QuestMarker>{b, c}));
  EXPECT_EQ(QuestStorage(env.defaults()).markers(), storage.markers());
}

// A NaN latitude cannot be written as JSON, so the whole list fails to encode. The stored value
// stays as it was while memory keeps both quests, and later adds are not stored while that quest
// remains in the list.
TEST_F(QuestStorageTest, AListThatCannotBeEncodedKeepsThePreviousStoredValue) {
  QuestStorage storage(env.defaults());
  ASSERT_TRUE(storage.add(quest("Kept", 1, 1)));
  const std::string before = stored();
  EXPECT_TRUE(storage.add(quest("Nowhere", std::nan(""), 5)));
  EXPECT_EQ(storage.markers().size(), 2u);  // the change stays in memory
  EXPECT_EQ(stored(), before);
  EXPECT_TRUE(storage.add(quest("Bad text", 9, 9)));
  EXPECT_EQ(stored(), before);  // still unencodable as a whole
  // Invalid UTF-8 in a name also makes encodeQuestMarkers return nullopt.
  QuestMarker notText = quest(std::string("\xff\xfe"), 20, 20);
  EXPECT_EQ(encodeQuestMarkers({notText}), std::nullopt);
}

// shared() loads once from the standard defaults and returns the same instance while that store is
// in place. A nested AppEnvironment gives another instance, loaded from its own empty store, and
// the first instance returns when that environment ends.
TEST_F(QuestStorageTest, TheSharedStorageIsLoadedOnceFromTheStandardDefaults) {
  ASSERT_TRUE(QuestStorage(env.defaults()).add(quest("Saved earlier", 5, 5)));
  QuestStorage& shared = QuestStorage::shared();
  EXPECT_EQ(&QuestStorage::shared(), &shared);
  ASSERT_EQ(shared.markers().size(), 1u);
  EXPECT_EQ(shared.markers()[0].name, "Saved earlier");
  {
    testing::AppEnvironment other;  // another store: another instance, loaded from it
    EXPECT_NE(&QuestStorage::shared(), &shared);
    EXPECT_TRUE(QuestStorage::shared().markers().empty());
  }
  EXPECT_EQ(&QuestStorage::shared(), &shared);
}

}  // namespace
}  // namespace vendrosk
