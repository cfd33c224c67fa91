/*
 * Drives search::SearchEngine against the fixture index on a main queue with a virtual clock. The
 * tests check that suggestions, resolved results and errors reach the delegate only when the queue
 * runs, and that a later search replaces one still pending. They also check that the engine keeps
 * neither its delegate nor, once destroyed, its pending answers alive. The engine reads location
 * and index through callbacks into the fixture, so a test changes what the next search sees by
 * assigning those members.
 */
#include "kits/search/search_engine.h"

#include <gtest/gtest.h>

#include "platform/foundation/main_queue.h"
#include "search/fixture_places.h"

namespace {

struct RecordingDelegate : search::SearchEngineDelegate {
  std::vector<std::vector<search::Suggestion>> suggestions;
  std::vector<search::SearchResult> results;
  std::vector<search::SearchError> errors;
  void suggestionsUpdated(const std::vector<search::Suggestion>& s) override { suggestions.push_back(s); }
  void resultResolved(const search::SearchResult& r) override { results.push_back(r); }
  void searchErrorOccurred(const search::SearchError& e) override { errors.push_back(e); }
};

class SearchEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { queue().useVirtualClock(0); }
  // Clearing the queue drops work left by one test so it cannot run inside the next.
  void TearDown() override { queue().clear(); }
  static foundation::MainQueue& queue() { return foundation::MainQueue::main(); }

  // Built once for the whole program and shared, since every test uses the same fixture region.
  static std::shared_ptr<const search::PlaceIndex> fixtureIndex() {
    static const auto index = std::make_shared<const search::PlaceIndex>(
        search::PlaceIndex::fromRegion(searchtest::fixtureRegion()));
    return index;
  }

  std::optional<location::Coordinate> location;
  std::shared_ptr<const search::PlaceIndex> index = fixtureIndex();
  // The callbacks return the members as they are when called, so later assignments to location or
  // index take effect.
  search::SearchEngine engine{[this] { return location; }, [this] { return index; }};
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(SearchEngineTest, AnswersOnTheMainQueueWithDescribedSuggestions) {
  engine.setDelegate(delegate);
  engine.search("cafe de paris");
  EXPECT_TRUE(delegate->suggestions.empty());  // nothing before the queue runs
  queue().runUntilIdle();
  ASSERT_EQ(delegate->suggestions.size(), 1u);
  ASSERT_FALSE(delegate->suggestions[0].empty());
  const search::Suggestion& first = delegate->suggestions[0][0];
  EXPECT_EQ(first.name, "Café de Paris");
  EXPECT_EQ(first.description, "Restaurant · Monte-Carlo");
  EXPECT_EQ(first.address, "1 Place du Casino, Monaco");

  engine.select(first);
  EXPECT_TRUE(delegate->results.empty());
  queue().runUntilIdle();
  ASSERT_EQ(delegate->results.size(), 1u);
  EXPECT_EQ(delegate->results[0].name, "Café de Paris");
  EXPECT_DOUBLE_EQ(delegate->results[0].coordinate.latitude, 43.7395);
  EXPECT_DOUBLE_EQ(delegate->results[0].coordinate.longitude, 7.4280);
}

TEST_F(SearchEngineTest, DropsTheAnswerToAReplacedQuery) {
  engine.setDelegate(delegate);
  engine.search("eglise");
  // Both queries are pending when the queue runs; only the one for musee is answered, as a single
  // batch.
  engine.search("musee");
  queue().runUntilIdle();
  ASSERT_EQ(delegate->suggestions.size(), 1u);
  ASSERT_FALSE(delegate->suggestions[0].empty());
  EXPECT_EQ(delegate->suggestions[0][0].name, "Musée Océanographique");
}

TEST_F(SearchEngineTest, RanksByTheLocationGivenWhenSearching) {
  engine.setDelegate(delegate);
  location = searchtest::kRocher;
  engine.search("pharmacie");
  location = searchtest::kPort;
  // The first pending search is replaced, so the single batch is ranked from kPort, which puts its
  // pharmacy first of the two.
  engine.search("pharmacie");
  queue().runUntilIdle();
  ASSERT_EQ(delegate->suggestions.size(), 1u);
  ASSERT_EQ(delegate->suggestions[0].size(), 2u);
  EXPECT_EQ(delegate->suggestions[0][0].name, "Pharmacie du Port");
}

TEST_F(SearchEngineTest, ReportsErrorsToTheDelegate) {
  engine.setDelegate(delegate);
  // 0xC3 opens a two-byte UTF-8 sequence with nothing after it, so the query is not valid UTF-8.
  engine.search("caf\xc3");
  queue().runUntilIdle();
  ASSERT_EQ(delegate->errors.size(), 1u);
  EXPECT_EQ(delegate->errors[0].code, search::SearchError::Code::invalidQuery);

  // With no index the engine answers with indexNotReady instead of suggestions.
  index = nullptr;
  engine.search("cafe");
  queue().runUntilIdle();
  ASSERT_EQ(delegate->errors.size(), 2u);
  EXPECT_EQ(delegate->errors[1].code, search::SearchError::Code::indexNotReady);
  EXPECT_NE(delegate->errors[1].description.find("not indexed yet"), std::string::npos);
  EXPECT_TRUE(delegate->suggestions.empty());
}

TEST_F(SearchEngineTest, HoldsItsDelegateWeaklyAndOutlivesNoAnswer) {
  engine.setDelegate(delegate);
  std::weak_ptr<RecordingDelegate> watched = delegate;
  engine.search("eglise");
  delegate.reset();
  EXPECT_TRUE(watched.expired());  // the engine kept no strong reference
  queue().runUntilIdle();          // and the answer finds no one to tell

  auto other = std::make_shared<RecordingDelegate>();
  {
    // Destroyed at the closing brace with its search still queued; the later run must deliver
    // nothing to other, even though other is still alive.
    search::SearchEngine shortLived{[] { return std::nullopt; }, [] { return fixtureIndex(); }};
    shortLived.setDelegate(other);
    shortLived.search("eglise");
  }
  queue().runUntilIdle();
  EXPECT_TRUE(other->suggestions.empty());
}

}  // namespace
