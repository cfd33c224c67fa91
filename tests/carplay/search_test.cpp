/*
 * Tests of the car's search screen, driven through the app delegate's search controller. Each test
 * opens the screen with openSearch, types into the search field and runs the main queue until idle
 * so that answers arrive. It then checks what the list shows, what the delegate remembers of the
 * last search, and what choosing a result does to the car's activity and template stack.
 */
#include <gtest/gtest.h>

#include "carplay/car_fixture.h"
#include "kits/navigation/ui/geocoded_place_record.h"
#include "kits/search/shared_place_index.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/view_lookup.h"

namespace vendrosk::testing {
namespace {

class CarSearchTest : public CarTest {
 protected:
  // Puts the map with a fix at "port", connects the car, and starts the shared place index and
  // waits for it before the search is shown. Searches typed afterwards therefore answer from a
  // finished index.
  std::shared_ptr<carplay::SearchTemplate> openSearch() {
    mapWithFixAt("port");
    connectCar();
    search::startBuildingSharedPlaceIndex();
    search::waitForSharedPlaceIndex();
    return app->delegate()->carPlaySearchController()->showSearch();
  }
};

// Two letters get an empty list before the queue runs at all. The delegate keeps the text but
// stores no items, so recentSearchItems() tests false.
TEST_F(CarSearchTest, ShortTextAnswersEmptyAtOnceAndIsRemembered) {
  auto search = openSearch();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(interfaceController->topTemplate(), search);
  search->searchField()->simulateTyping("ab");
  EXPECT_TRUE(search->shownItems().empty());
  EXPECT_EQ(app->delegate()->recentSearchText(), "ab");
  EXPECT_FALSE(app->delegate()->recentSearchItems());
}

TEST_F(CarSearchTest, AnAnswerIsStoredWholeAndShownUpToFive) {
  auto search = openSearch();
  // Seven places of the bundled Monaco match: more than are shown, fewer than are asked for.
  search->searchField()->simulateTyping("Moneghetti");
  // The answer for a longer text arrives only through the queue, so stored and shown items are
  // read after it goes idle.
  queue().runUntilIdle();
  const auto stored = app->delegate()->recentSearchItems();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->size(), 7u);
  ASSERT_EQ(search->shownItems().size(), 5u);
  // The shown rows are the first five stored items, the same objects in the same order.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(search->shownItems()[i], (*stored)[i]);
  EXPECT_EQ(search->shownItems()[0]->accessoryType(), carplay::ListItemAccessoryType::disclosureIndicator);

  // Back on the map and into the search again, after the car left and came back: the last
  // search is offered again.
  window->layoutNow();
  // The back button is found among visible views, so the window is laid out first.
  ui::TouchInjector(*window).tap(ui::tapPoint(*ui::findVisibleView(*window, "backButton")));
  EXPECT_EQ(interfaceController->topTemplate(), manager().mapTemplate());
  disconnectCar();
  connectCar();
  // After a disconnect and reconnect, a new search screen gets back both the remembered text and
  // the same shown items.
  auto again = app->delegate()->carPlaySearchController()->showSearch();
  EXPECT_EQ(again->searchField()->text(), "Moneghetti");
  EXPECT_EQ(again->shownItems(), search->shownItems());
}

TEST_F(CarSearchTest, ChoosingAResultPreviewsRoutesToItAndAStaleItemCompletesAtOnce) {
  auto search = openSearch();
  search->searchField()->simulateTyping("Casino de Monte Carlo");
  queue().runUntilIdle();
  ASSERT_FALSE(search->shownItems().empty());
  bool completed = false;
  // The completion is checked only after the queue goes idle, because choosing a real result
  // previews routes before it completes.
  app->delegate()->carPlaySearchController()->selectedResult(*search, search->shownItems()[0],
                                                             [&] { completed = true; });
  queue().runUntilIdle();
  EXPECT_TRUE(completed);
  EXPECT_EQ(manager().currentActivity(), nav::CarPlayActivity::previewing);
  EXPECT_EQ(interfaceController->topTemplate(), manager().mapTemplate());

  // Three kinds of user info: none, a string, and the record key mapped to a plain number. Each
  // must complete at once.
  for (const std::any& info :
       {std::any{}, std::any{std::string("stale")},
        std::any{carplay::UserInfoDictionary{{nav::GeocodedPlaceRecord::kUserInfoKey, 42}}}}) {
    auto item = std::make_shared<carplay::ListItem>("Old", std::nullopt);
    item->setUserInfo(info);
    bool done = false;
    app->delegate()->carPlaySearchController()->selectedResult(*search, item, [&] { done = true; });
    EXPECT_TRUE(done);  // at once, without a turn of the queue
  }
}

}  // namespace
}  // namespace vendrosk::testing
