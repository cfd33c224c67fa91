/*
 * Tests for the map screen's search sheet. The fixture builds the shared place index before each
 * test, then opens the map, delivers a location fix and taps the search bar. Tests type into
 * whichever text field is first responder and drain the main queue so results are applied. They
 * then check the table rows, analytics events, logs and route requests. `openSearch` must come
 * before `type`, because typing goes to the focused field that the sheet's search bar becomes.
 */
#include <gtest/gtest.h>

#include "app_screen_fixture.h"
#include "kits/search/shared_place_index.h"
#include "platform/graphics/system_colors.h"
#include "platform/ui/first_responder.h"
#include "platform/ui/renderer.h"
#include "platform/ui/text_field.h"

namespace vendrosk::testing {
namespace {

// The map screen with the region's places indexed, as they are shortly after launch.
class SearchSheetTest : public AppScreenTest {
 protected:
  void SetUp() override {
    AppScreenTest::SetUp();
    // Building starts here and the next line blocks until it finishes, so every test searches a
    // complete index.
    search::startBuildingSharedPlaceIndex();
    search::waitForSharedPlaceIndex();
  }

  AdvancedViewController& openSearch() {
    auto& map = launchToMap();
    // A fix at the harbour is delivered before the tap, so the map already has a position when
    // search opens.
    deliver(fixAt(kHarbour));
    ui::simulateTap(*api(map).searchBarContainer());
    // Advancing by one transition duration lets the sheet presentation finish before tests inspect
    // the sheet.
    advance(ui::ViewController::kTransitionDuration);
    return map;
  }
  static AdvancedViewControllerTestApi api(AdvancedViewController& map) {
    return AdvancedViewControllerTestApi(map);
  }
  static std::shared_ptr<ui::TextField> keyboardField() {
    // This is null when the first responder is missing or is not a `TextField`; `type` asserts on
    // that.
    return std::dynamic_pointer_cast<ui::TextField>(ui::firstResponder());
  }
  // Typing on the keyboard adds to the text in the focused field.
  static void type(const std::string& text) {
    auto field = keyboardField();
    // An ASSERT inside a void helper returns only from this helper, not from the calling test.
    ASSERT_TRUE(field) << "no field has the keyboard";
    // `simulateTyping` takes the field's whole new text, so appending to the current text mimics
    // extra keystrokes. Draining the queue then applies the results posted to the main queue.
    field->simulateTyping(field->text() + text);
    queue().runUntilIdle();
  }
  static std::vector<std::string> rowTitles(SimpleSearchResultsViewController& sheet) {
    std::vector<std::string> titles;
    // Only section 0 is read, taking each row's main label in table order.
    const auto table = sheet.tableView();
    for (int row = 0; row < table->numberOfRows(); ++row)
      titles.push_back(table->cellForRow({0, row})->textLabel()->text());
    return titles;
  }
  void waitForRoutes(AdvancedViewController& map) {
    // This polls at most 200 steps of 0.02 s, which is 4 s of simulated time, and stops once
    // routes exist. It never fails on its own; callers check `navigationRoutes` afterwards.
    for (int step = 0; step < 200 && !map.navigationRoutes(); ++step) advance(0.02);
  }
};

TEST_F(SearchSheetTest, TheSearchBarOpensAMediumSheetReadyForTyping) {
  auto& map = openSearch();
  const auto sheet = api(map).simpleSearchViewController();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(map.presentedViewController(), sheet);
  const auto opened = env.analytics.events();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back().name, "search_opened");
  // The event must carry a parameters map, and that map must compare equal to an empty one.
  EXPECT_EQ(opened.back().parameters, analytics::Parameters{});  // present and empty

  const auto* presentation = sheet->sheetPresentationController();
  ASSERT_TRUE(presentation);
  EXPECT_EQ(presentation->detents, (std::vector{ui::SheetDetent::medium, ui::SheetDetent::large}));
  EXPECT_TRUE(presentation->prefersGrabberVisible);
  EXPECT_EQ(presentation->preferredCornerRadius, 16);
  // The medium detent puts the sheet's top at half the 844-point window height, which is 422.
  EXPECT_DOUBLE_EQ(windowFrame(*sheet->view()).minY(), 844 / 2);

  const auto bar = sheet->internalSearchBar();
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->isFirstResponder());
  EXPECT_EQ(bar->placeholder(), "Search for a place");
  EXPECT_EQ(bar->searchBarStyle(), ui::SearchBarStyle::minimal);
  // Layout is forced first so the bar's frame is final before it is measured.
  app->window()->layoutNow();
  // The expected frame is x 8, y 422 + 16 = 438, width 390 − 16 = 374 and height 48.
  EXPECT_EQ(windowFrame(*bar), ui::Rect::make(8, 422 + 16, 390 - 16, 48));
  EXPECT_EQ(sheet->tableView()->keyboardDismissMode(), ui::KeyboardDismissMode::onDrag);
}

TEST_F(SearchSheetTest, RowsAppearFromTheThirdCharacterWithABluePin) {
  auto& map = openSearch();
  const auto sheet = api(map).simpleSearchViewController();
  // Two characters give no rows; the third character in the next `type` starts the search.
  type("ca");
  EXPECT_TRUE(rowTitles(*sheet).empty());
  type("s");
  const auto titles = rowTitles(*sheet);
  ASSERT_FALSE(titles.empty());
  EXPECT_LE(titles.size(), 10u);
  const auto& suggestions = sheet->searchSuggestions();
  ASSERT_EQ(suggestions.size(), titles.size());
  const auto reference = ui::Image::symbol("mappin.circle.fill");
  for (std::size_t row = 0; row < titles.size(); ++row) {
    SCOPED_TRACE(titles[row]);
    EXPECT_EQ(titles[row], suggestions[row].name);
    const auto cell = sheet->tableView()->cellForRow({0, static_cast<int>(row)});
    EXPECT_EQ(cell->reuseIdentifier(), "SearchResultCell");
    EXPECT_EQ(cell->detailTextLabel()->text(), suggestions[row].description);
    const auto& image = cell->imageView()->image();
    ASSERT_TRUE(image && image->isSymbol());
    EXPECT_EQ(image->size(), reference->size());
    // Besides the size, one sample pixel at (8, 8) must match the reference pin symbol's pixel.
    EXPECT_EQ(image->pixels().pixel(8, 8), reference->pixels().pixel(8, 8));
    EXPECT_EQ(cell->imageView()->tintColor(), ui::kSystemBlue);
  }
  // The pin is drawn in the system blue.
  const auto pixels = ui::renderToPixels(*sheet->tableView()->cellForRow({0, 0})->imageView(), 1);
  // A pixel counts as blue when its alpha is above 0.9 and each channel is within 0.02 of the
  // system blue. The scan below stops at the first match.
  const auto isSystemBlue = [](ui::Color c) {
    return c.alpha > 0.9 && std::abs(c.red - ui::kSystemBlue.red) < 0.02 &&
           std::abs(c.green - ui::kSystemBlue.green) < 0.02 && std::abs(c.blue - ui::kSystemBlue.blue) < 0.02;
  };
  bool blue = false;
  for (int y = 0; y < pixels.height() && !blue; ++y)
    for (int x = 0; x < pixels.width() && !blue; ++x) blue = isSystemBlue(pixels.pixel(x, y));
  EXPECT_TRUE(blue);

  // Back to two characters: the list empties.
  keyboardField()->deleteBackward();
  // `deleteBackward` leaves "ca", and draining the queue applies the emptied list.
  queue().runUntilIdle();
  EXPECT_TRUE(rowTitles(*sheet).empty());
}

// Typing a place's name in the bundled region: the place meant on top, and every row its own,
// saying in plain words what it is and where.
TEST_F(SearchSheetTest, RowsShowThePlaceMeantFirstAndCanBeToldApart) {
  auto& map = openSearch();
  const auto sheet = api(map).simpleSearchViewController();
  const auto rows = [&] {
    std::vector<std::string> shown;
    const auto table = sheet->tableView();
    for (int row = 0; row < table->numberOfRows(); ++row) {
      const auto cell = table->cellForRow({0, row});
      // Each row is flattened to "title / subtitle" so that one string checks both labels.
      shown.push_back(cell->textLabel()->text() + " / " + cell->detailTextLabel()->text());
    }
    return shown;
  };
  type("casino");
  auto casino = rows();
  ASSERT_FALSE(casino.empty());
  EXPECT_EQ(casino.front(), "Casino de Monte Carlo / Casino · Monte-Carlo");
  EXPECT_NE(std::find(casino.begin(), casino.end(), "Casino / Convenience store · La Condamine"),
            casino.end())
      << ::testing::PrintToString(casino);

  // Unlike `type`, this replaces the whole text rather than appending to it.
  keyboardField()->simulateTyping("monaco monte carlo");
  queue().runUntilIdle();
  const auto station = rows();
  ASSERT_FALSE(station.empty());
  EXPECT_EQ(station.front(), "Monaco - Monte Carlo / Train station · Sainte-Dévote");
  // Exactly one row may carry the station's title, so the same place is not listed twice.
  EXPECT_EQ(std::count_if(station.begin(), station.end(),
                          [](const std::string& row) { return row.starts_with("Monaco - Monte Carlo /"); }),
            1)
      << ::testing::PrintToString(station);
}

// The subtitle says what a place is, else where it is, else nothing.
TEST_F(SearchSheetTest, ARowsSubtitleIsTheDescriptionElseTheAddress) {
  auto& map = openSearch();
  const auto sheet = api(map).simpleSearchViewController();
  // Results are fed in directly, bypassing the index. The three rows cover: a description present;
  // no description but an address; and neither.
  sheet->suggestionsUpdated({
      {"Café de Paris", "Restaurant", "1 Place du Casino, Monaco", {43.7395, 7.4280}},
      {"12 Rue Grimaldi", "", "12 Rue Grimaldi, Monaco", {43.7325, 7.4196}},
      {"Somewhere", "", "", {43.73, 7.42}},
  });
  // The update only takes effect once the main queue runs.
  EXPECT_TRUE(rowTitles(*sheet).empty()) << "the list changes on the main queue";
  queue().runUntilIdle();
  ASSERT_EQ(rowTitles(*sheet).size(), 3u);
  const auto subtitle = [&](int row) {
    return sheet->tableView()->cellForRow({0, row})->detailTextLabel()->text();
  };
  EXPECT_EQ(subtitle(0), "Restaurant");
  EXPECT_EQ(subtitle(1), "12 Rue Grimaldi, Monaco");
  EXPECT_EQ(subtitle(2), "");
}

TEST_F(SearchSheetTest, AChosenPlaceClosesTheSheetThenItsRouteIsPreviewedUnderItsName) {
  auto& map = openSearch();
  const auto sheet = api(map).simpleSearchViewController();
  type("cafe de paris");
  ASSERT_FALSE(rowTitles(*sheet).empty());
  EXPECT_EQ(rowTitles(*sheet).front(), "Cafe de Paris");
  const auto chosen = sheet->searchSuggestions().front();
  // Clearing the analytics first leaves only events caused by the tap.
  env.analytics.clear();

  ui::simulateTap(*sheet->tableView()->cellForRow({0, 0}));
  queue().runUntilIdle();
  const auto events = env.analytics.events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().name, "simple_search_result_selected");
  EXPECT_EQ(events.front().parameters,
            (analytics::Parameters{{"result_name", std::string("Cafe de Paris")}}));
  EXPECT_EQ(events.size(), 1u);
  // The route waits for the sheet to be gone.
  EXPECT_TRUE(sheet->isBeingDismissed());
  // While the sheet is still being dismissed, no route has been requested.
  EXPECT_TRUE(routeRequests->requests().empty());

  // Once the transition ends, the map holds the chosen name and coordinate. It has sent exactly
  // one route request, whose last waypoint is the chosen place.
  advance(ui::ViewController::kTransitionDuration);
  EXPECT_EQ(map.presentedViewController(), nullptr);
  EXPECT_FALSE(api(map).simpleSearchViewController());
  EXPECT_EQ(api(map).pendingDestinationName(), "Cafe de Paris");
  ASSERT_TRUE(api(map).pendingDestinationCoordinate());
  EXPECT_EQ(*api(map).pendingDestinationCoordinate(), chosen.coordinate);
  ASSERT_EQ(routeRequests->requests().size(), 1u);
  EXPECT_EQ(routeRequests->requests()[0].waypoints.back().coordinate, chosen.coordinate);
  waitForRoutes(map);
  EXPECT_TRUE(map.navigationRoutes()) << "the route preview is up";
  EXPECT_FALSE(api(map).buttonStackView()->isHidden());
}

TEST_F(SearchSheetTest, TheSearchKeyOnlyHidesTheKeyboard) {
  auto& map = openSearch();
  const auto sheet = api(map).simpleSearchViewController();
  type("cas");
  const auto titles = rowTitles(*sheet);
  // The reload count is taken before the return key so the test can show that the key triggers no
  // new search.
  const int reloads = sheet->tableView()->reloadCount();
  keyboardField()->simulateReturnKey();
  queue().runUntilIdle();
  EXPECT_FALSE(sheet->internalSearchBar()->isFirstResponder());
  EXPECT_EQ(map.presentedViewController(), sheet);
  EXPECT_EQ(sheet->tableView()->reloadCount(), reloads);
  EXPECT_EQ(rowTitles(*sheet), titles);
}

TEST_F(SearchSheetTest, AnErrorEmptiesTheListAndWritesOneLine) {
  auto& map = openSearch();
  const auto sheet = api(map).simpleSearchViewController();
  type("cas");
  ASSERT_FALSE(rowTitles(*sheet).empty());
  env.logs.clear();
  // Together with "cas", this makes 303 characters, over the 256-character limit the error names.
  const std::string overlong(300, 'a');
  type(overlong);
  EXPECT_TRUE(rowTitles(*sheet).empty());
  EXPECT_EQ(env.logs.standardOutput(),
            (std::vector<std::string>{"Search error: The search text is longer than 256 characters."}));
  EXPECT_EQ(map.presentedViewController(), sheet);
  // The rejected text stays in the bar; only the result list is cleared.
  EXPECT_EQ(sheet->internalSearchBar()->text(), "cas" + overlong);
}

TEST_F(SearchSheetTest, TextAlreadyInTheMapsSearchBarIsSearchedAtOnce) {
  auto& map = launchToMap();
  // The text is set before the sheet exists. Here there is no location fix and no transition
  // advance, only a queue drain.
  api(map).searchBar()->setText("casino");
  ui::simulateTap(*api(map).searchBarContainer());
  queue().runUntilIdle();
  const auto sheet = api(map).simpleSearchViewController();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->internalSearchBar()->text(), "casino");
  EXPECT_FALSE(rowTitles(*sheet).empty());
}

TEST_F(SearchSheetTest, SwipingTheSheetDownClosesItWithoutARoute) {
  auto& map = openSearch();
  const auto sheet = api(map).simpleSearchViewController();
  type("cas");
  env.analytics.clear();
  // The drag starts at y 430, just below the sheet's top at 422, and moves to 800 in 10 steps,
  // each 0.02 s apart.
  ui::TouchInjector(*app->window()).drag({195, 430}, {195, 800}, 10, 0.02);
  advance(ui::ViewController::kTransitionDuration);
  EXPECT_EQ(map.presentedViewController(), nullptr);
  // The dismissed sheet stays referenced by the map until the next search.
  EXPECT_EQ(api(map).simpleSearchViewController(), sheet);  // kept until the next search
  EXPECT_TRUE(env.analytics.events().empty());
  EXPECT_TRUE(routeRequests->requests().empty());
  EXPECT_FALSE(api(map).pendingDestinationName());

  ui::simulateTap(*api(map).searchBarContainer());
  advance(ui::ViewController::kTransitionDuration);
  // Tapping again presents a new sheet instead of the kept one.
  EXPECT_NE(api(map).simpleSearchViewController(), sheet);
  EXPECT_EQ(map.presentedViewController(), api(map).simpleSearchViewController());
}

}  // namespace
}  // namespace vendrosk::testing
