#include "app/MapScreen/quest_storage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/App/settings_keys.h"
#include "app_environment.h"
#include "platform/foundation/main_queue.h"

namespace vendrosk {
namespace {

using foundation::Data;
using foundation::Date;
using foundation::UUID;

Data bytes(std::string_view text) {
  return Data(text.begin(), text.end());
}
std::string text(const std::optional<Data>& data) {
  return data ? std::string(data->begin(), data->end()) : "<absent>";
}

class QuestStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::MainQueue::main().useVirtualClock(); }
  void TearDown() override { foundation::MainQueue::main().clear(); }

  QuestMarker quest(std::string name, double latitude, double longitude) {
    return QuestMarker::create(std::move(name), latitude, longitude, "Western");
  }
  std::string stored() const {
    return text(foundation::UserDefaults::standard().data(settings_key::kSavedQuestMarkers));
  }

  testing::AppEnvironment env;
  foundation::ScopedUUIDGenerator ids{foundation::ScopedUUIDGenerator::sequential()};
  foundation::ScopedDateBase clock{Date{800000000.5}};
};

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

TEST_F(QuestStorageTest, AnyMalformedStoredValueGivesAnEmptyListAndIsLeftUntouched) {
  const std::string good =
      R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A","latitude":1,"longitude":2,"createdAt":3,"themeName":"T"})";
  const std::pair<const char*, std::string> cases[] = {
      {"not JSON", "[{\"id\":"},
      {"empty data", ""},
      {"an object, not an array", good},
      {"a string", "\"quests\""},
      {"an element that is not an object", "[" + good + ",42]"},
      {"lacks themeName",
       "[" + good +
           R"(,{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"B","latitude":1,"longitude":2,"createdAt":3}])"},
      {"lacks id", R"([{"name":"A","latitude":1,"longitude":2,"createdAt":3,"themeName":"T"}])"},
      {"latitude as text",
       R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A","latitude":"1","longitude":2,"createdAt":3,"themeName":"T"}])"},
      {"name as number",
       R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":7,"latitude":1,"longitude":2,"createdAt":3,"themeName":"T"}])"},
      {"null member",
       R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A","latitude":null,"longitude":2,"createdAt":3,"themeName":"T"}])"},
      {"createdAt as a date text",
       R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A","latitude":1,"longitude":2,"createdAt":"2026-01-01","themeName":"T"}])"},
      {"id not a UUID",
       R"([{"id":"quest-1","name":"A","latitude":1,"longitude":2,"createdAt":3,"themeName":"T"}])"},
      {"id as number", R"([{"id":1,"name":"A","latitude":1,"longitude":2,"createdAt":3,"themeName":"T"}])"},
      {"number out of range",
       R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A","latitude":1e999,"longitude":2,"createdAt":3,"themeName":"T"}])"},
      {"invalid UTF-8",
       "[{\"id\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"name\":\"\xff\",\"latitude\":1,\"longitude\":2,"
       "\"createdAt\":3,\"themeName\":\"T\"}]"},
      {"trailing garbage", "[" + good + "] x"},
  };
  for (const auto& [label, value] : cases) {
    SCOPED_TRACE(label);
    env.defaults().set(settings_key::kSavedQuestMarkers, bytes(value));
    QuestStorage storage(env.defaults());
    EXPECT_TRUE(storage.markers().empty());
    EXPECT_EQ(stored(), value);
  }
  // A value of another kind under the key reads as no value.
  env.defaults().set(settings_key::kSavedQuestMarkers, "[" + good + "]");
  EXPECT_TRUE(QuestStorage(env.defaults()).markers().empty());
  // The first change replaces a bad value with the list in memory.
  env.defaults().set(settings_key::kSavedQuestMarkers, bytes("not json"));
  QuestStorage storage(env.defaults());
  ASSERT_TRUE(storage.add(quest("New", 1, 1)));
  EXPECT_EQ(QuestStorage(env.defaults()).markers(), storage.markers());
}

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

TEST_F(QuestStorageTest, AListThatCannotBeEncodedKeepsThePreviousStoredValue) {
  QuestStorage storage(env.defaults());
  ASSERT_TRUE(storage.add(quest("Kept", 1, 1)));
  const std::string before = stored();
  EXPECT_TRUE(storage.add(quest("Nowhere", std::nan(""), 5)));
  EXPECT_EQ(storage.markers().size(), 2u);  // the change stays in memory
  EXPECT_EQ(stored(), before);
  EXPECT_TRUE(storage.add(quest("Bad text", 9, 9)));
  EXPECT_EQ(stored(), before);  // still unencodable as a whole
  QuestMarker notText = quest(std::string("\xff\xfe"), 20, 20);
  EXPECT_EQ(encodeQuestMarkers({notText}), std::nullopt);
}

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
