/*
 * Tests of the car templates without the app: a search template driven by a test delegate, the
 * interface controller's template stack on an 800 × 480 car window, and the map template's route
 * choices. Tests that use the main queue put it on a virtual clock and clear it at the end, so
 * that no queued work reaches the next test.
 */
#include <gtest/gtest.h>

#include "platform/carplay/interface_controller.h"
#include "platform/carplay/map_template.h"
#include "platform/carplay/search_template.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/view_lookup.h"

namespace {

// Answers each text only when told to, so answers can come late and out of order.
class LateAnswers : public carplay::SearchTemplateDelegate {
 public:
  // Only keeps the text and its completion. Nothing is shown until answer() is called.
  void updatedSearchText(carplay::SearchTemplate&, const std::string& text,
                         ResultsCompletion completion) override {
    pending.emplace_back(text, std::move(completion));
  }
  // Answers with one item whose text is the text that was asked, so the shown row tells which
  // request was answered. The index must be below pending.size().
  void answer(std::size_t index) {
    auto& [text, completion] = pending[index];
    completion({std::make_shared<carplay::ListItem>(text, std::nullopt)});
  }
  // One entry per typed text, in the order the texts were typed.
  std::vector<std::pair<std::string, ResultsCompletion>> pending;
};

// "cas" and then "casi" leave two pending answers. Answering "casi" shows it. The later answer for
// "cas" no longer matches the field's text and leaves the list as it was.
TEST(CarTemplatesTest, TheSearchListShowsTheAnswerForTheTextAsItIsNow) {
  auto search = std::make_shared<carplay::SearchTemplate>();
  auto answers = std::make_shared<LateAnswers>();
  search->setDelegate(answers);
  search->searchField()->simulateTyping("cas");
  search->searchField()->simulateTyping("casi");
  ASSERT_EQ(answers->pending.size(), 2u);
  answers->answer(1);
  ASSERT_EQ(search->shownItems().size(), 1u);
  EXPECT_EQ(search->shownItems()[0]->text(), "casi");
  answers->answer(0);  // late, for older text: dropped
  EXPECT_EQ(search->shownItems()[0]->text(), "casi");
}

TEST(CarTemplatesTest, TheStackKeepsItsRootAndShowsItsTopWithBackOnlyAboveTheRoot) {
  // A virtual clock at 0 keeps queued work waiting until the test runs the queue.
  foundation::MainQueue::main().useVirtualClock(0);
  auto window = std::make_shared<carplay::CarWindow>();
  auto controller = std::make_shared<carplay::InterfaceController>(window);
  EXPECT_EQ(window->bounds().size, (ui::Size{800, 480}));
  auto root = std::make_shared<carplay::MapTemplate>();
  auto pushed = std::make_shared<carplay::SearchTemplate>();
  std::vector<bool> results;
  const auto record = [&](bool done) { results.push_back(done); };

  // With no root yet, the push reports false.
  controller->pushTemplate(pushed, true, record);  // nothing to push onto yet
  controller->setRootTemplate(root, false, record);
  controller->popTemplate(true, record);  // the root stays
  controller->pushTemplate(pushed, true, record);
  EXPECT_EQ(window->shownTemplate(), pushed);
  EXPECT_EQ(controller->templates().size(), 2u);
  foundation::MainQueue::main().runUntilIdle();
  // The four calls report push without a root false, set root true, pop of the root false, and
  // push true.
  EXPECT_EQ(results, (std::vector<bool>{false, true, false, true}));

  window->layoutNow();
  bool hasBack = false;
  // The pushed template is drawn in the window's last subview, and a back button appears there
  // because the template sits above the root.
  for (const auto& view : window->subviews().back()->subviews()) hasBack |= view->debugName() == "backButton";
  EXPECT_TRUE(hasBack);
  // Without animation, popping to the root shows the map again at once.
  controller->popToRootTemplate(false);
  EXPECT_EQ(window->shownTemplate(), root);
  EXPECT_EQ(controller->topTemplate(), root);
  foundation::MainQueue::main().clear();
}

// The map template reports a route choice and a trip start to its delegate only for a route that
// exists in a previewed trip.
TEST(CarTemplatesTest, GoStartsTheChosenRouteOfThePreviewedTrip) {
  struct Starts : carplay::MapTemplateDelegate {
    void selectedPreview(carplay::MapTemplate&, const carplay::Trip&, std::size_t choice) override {
      selected.push_back(choice);
    }
    void startedTrip(carplay::MapTemplate&, const carplay::Trip& trip, std::size_t choice) override {
      started.emplace_back(trip.destinationName, choice);
    }
    std::vector<std::size_t> selected;
    std::vector<std::pair<std::string, std::size_t>> started;
  };
  auto map = std::make_shared<carplay::MapTemplate>();
  auto starts = std::make_shared<Starts>();
  map->setDelegate(starts);
  // Nothing is previewed, so nothing is started or reported.
  map->startSelectedTrip();  // nothing previewed
  map->showTripPreviews({{"Casino", {{"Fastest", "2 min"}, {"+1 min slower", "3 min"}}}});
  // Only two routes exist, so choice 5 is ignored and never reaches selected.
  map->selectRouteChoice(5);  // no such route
  map->selectRouteChoice(1);
  // Starts route 1 of the "Casino" trip, the choice made last.
  map->startSelectedTrip();
  EXPECT_EQ(starts->selected, std::vector<std::size_t>{1});
  EXPECT_EQ(starts->started, (std::vector<std::pair<std::string, std::size_t>>{{"Casino", 1}}));
}

// Rows are named as a person counts them, from 1, on the car as on the phone: "result1" is the
// first result and "routeChoice1" the first (fastest) route.
TEST(CarTemplatesTest, RowsAreNamedFromOne) {
  // One delegate serves both templates, recording the zero-based index of each tapped route and
  // the text of each tapped result.
  foundation::MainQueue::main().useVirtualClock(0);
  auto window = std::make_shared<carplay::CarWindow>();
  auto controller = std::make_shared<carplay::InterfaceController>(window);
  struct Choices : carplay::MapTemplateDelegate, carplay::SearchTemplateDelegate {
    void selectedPreview(carplay::MapTemplate&, const carplay::Trip&, std::size_t choice) override {
      routes.push_back(choice);
    }
    void updatedSearchText(carplay::SearchTemplate&, const std::string&,
                           ResultsCompletion completion) override {
      // Answers synchronously, so typing shows both rows without a turn of the queue.
      completion({std::make_shared<carplay::ListItem>("Casino", std::nullopt),
                  std::make_shared<carplay::ListItem>("Casino Café", std::nullopt)});
    }
    void selectedResult(carplay::SearchTemplate&, const carplay::ListItemPtr& item,
                        std::function<void()> completion) override {
      results.push_back(item->text());
      completion();
    }
    std::vector<std::size_t> routes;
    std::vector<std::string> results;
  };
  auto choices = std::make_shared<Choices>();
  auto map = std::make_shared<carplay::MapTemplate>();
  map->setDelegate(choices);
  // The map is made root without animation so that its route rows are on screen right away.
  controller->setRootTemplate(map, false, nullptr);
  map->showTripPreviews({{"Casino", {{"Fastest", "2 min"}, {"+1 min slower", "3 min"}}}});
  ui::TouchInjector touches(*window);
  // Lays the window out before each lookup so that the rows just added are found. A failed ASSERT
  // leaves only the lambda, and the test goes on.
  const auto tap = [&](const char* name) {
    window->layoutNow();
    const auto view = ui::findVisibleView(*window, name);
    ASSERT_TRUE(view) << name;
    touches.tap(ui::tapPoint(*view));
  };
  tap("routeChoice2");
  tap("routeChoice1");
  // "routeChoice2" reports index 1 and "routeChoice1" reports index 0, so names run one above
  // indices.
  EXPECT_EQ(choices->routes, (std::vector<std::size_t>{1, 0}));
  EXPECT_FALSE(ui::findVisibleView(*window, "routeChoice0"));

  auto search = std::make_shared<carplay::SearchTemplate>();
  search->setDelegate(choices);
  controller->pushTemplate(search, false, nullptr);
  search->searchField()->simulateTyping("casino");
  // "result1" and "result2" are the first and second answered items, "Casino" and "Casino Café".
  tap("result1");
  tap("result2");
  EXPECT_EQ(choices->results, (std::vector<std::string>{"Casino", "Casino Café"}));
  EXPECT_FALSE(ui::findVisibleView(*window, "result0"));
  foundation::MainQueue::main().clear();
}

}  // namespace
