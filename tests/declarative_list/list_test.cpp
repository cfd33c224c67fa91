/*
 * Tests the declarative List's swipe-to-delete and row taps, driven by touches injected into a
 * phone window. ListScreen builds a list of labelled rows whose actions append to a journal and,
 * when deletable, an onDelete handler that collects each deleted index set. Each test swipes or
 * taps and then checks revealedRow, the cell's revealed width and delete button, the journal and
 * the deletions. Every swipe is followed by one second on the virtual clock, so any opening or
 * closing of a row has settled before the checks.
 */
#include "platform/ui/declarative/list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/event_dispatch.h"
#include "platform/ui/label.h"
#include "platform/ui/view_lookup.h"
#include "platform/ui/window.h"
#include "ui/ui_fixture.h"

namespace {

using namespace ui;
using namespace ui::declarative;
// Views on the virtual clock.
class DeclarativeListTest : public uitest::UiTest {};

// A list of `count` labelled rows filling a phone window; taps and deletions are journalled.
struct ListScreen {
  std::shared_ptr<Window> window = std::make_shared<Window>(DisplayEnvironment::phone());
  std::shared_ptr<List> list = std::make_shared<List>();
  // Row actions in the order they ran, each as "tap row N".
  std::vector<std::string> journal;
  // One entry per onDelete call, holding the positions it was given.
  std::vector<IndexSet> deletions;

  explicit ListScreen(int count, bool deletable = true) {
    list->setFrame(window->bounds());
    window->addSubview(list);
    // Without a handler the list is given no delete action, and its rows are then expected not to
    // swipe at all.
    if (deletable) list->setOnDelete([this](const IndexSet& positions) { deletions.push_back(positions); });
    std::vector<ListRow> rows;
    for (int i = 0; i < count; ++i) {
      const std::string name = "row " + std::to_string(i);
      // The name is copied into the action because the loop's string ends with each pass.
      rows.push_back(
          {name, std::make_shared<Label>(name), [this, name] { journal.push_back("tap " + name); }});
    }
    list->setRows(std::move(rows));
    // Layout runs now so that every cell has a frame before centerOf reads it.
    window->layoutNow();
  }

  Point centerOf(std::size_t row) const { return tapPoint(*list->cell(row)); }
  // A finger drag across the row by `dx`, `dy`, taking 0.3 s.
  void swipe(std::size_t row, double dx, double dy = 0) {
    const Point from = centerOf(row);
    // Eight moves of 0.3 / 8 = 0.0375 s each, 0.3 s in all.
    TouchInjector(*window).drag(from, {from.x + dx, from.y + dy}, 8, 0.3 / 8);
    foundation::MainQueue::main().advance(1);
  }
};

TEST_F(DeclarativeListTest, ASwipeLeftRevealsDeleteOnlyWhenItMostlyGoesAcrossAndFarEnough) {
  struct Case {
    const char* name;
    double dx, dy;
    bool revealed;
  };
  for (const Case& c : {
           // The thresholds under test: −50 (past half the button) opens the row, −25 does not, a
           // rightward drag never does, and in (−40, 120) the vertical part outweighs the sideways
           // one.
           Case{"well across", -180, 0, true},
           Case{"just past half the button", -50, 0, true},
           Case{"a short nudge", -25, 0, false},
           Case{"to the right", 180, 0, false},
           Case{"mostly down", -40, 120, false},
       }) {
    SCOPED_TRACE(c.name);
    ListScreen s(3);
    s.swipe(1, c.dx, c.dy);
    EXPECT_EQ(s.list->revealedRow(), c.revealed ? std::optional<std::size_t>(1) : std::nullopt);
    // When open, the row is moved by exactly the button's width; when closed, by zero.
    EXPECT_EQ(s.list->cell(1)->revealedWidth(), c.revealed ? ListRowCell::kDeleteButtonWidth : 0);
    EXPECT_EQ(s.list->cell(1)->deleteButton()->isHidden(), !c.revealed);
    EXPECT_TRUE(s.journal.empty()) << "a swipe is not a tap";
    EXPECT_TRUE(s.deletions.empty());
  }
}

TEST_F(DeclarativeListTest, TheRevealedDeleteButtonDeletesItsRowAndATapElsewhereOnlyClosesIt) {
  ListScreen s(3);
  s.swipe(2, -150);
  ASSERT_EQ(s.list->revealedRow(), 2u);
  // The button is where the face moved away from, and a finger reaches it there.
  const auto button = findVisibleView(*s.window, "deleteButton");
  ASSERT_EQ(button, s.list->cell(2)->deleteButton());

  // A tap on the revealed row's face closes it; the row's action does not run.
  TouchInjector(*s.window).tap({s.centerOf(2).x - 120, s.centerOf(2).y});
  foundation::MainQueue::main().advance(1);
  EXPECT_EQ(s.list->revealedRow(), std::nullopt);
  EXPECT_TRUE(s.journal.empty());
  EXPECT_EQ(findVisibleView(*s.window, "deleteButton"), nullptr);

  // Opening another row closes the first one.
  s.swipe(0, -150);
  // Opening row 1 is expected to close row 0, leaving one revealed row.
  s.swipe(1, -150);
  EXPECT_EQ(s.list->revealedRow(), 1u);
  EXPECT_FALSE(s.list->cell(0)->isRevealed());

  TouchInjector(*s.window).tap(tapPoint(*s.list->cell(1)->deleteButton()));
  EXPECT_EQ(s.deletions, (std::vector<IndexSet>{{1}}));
  EXPECT_TRUE(s.journal.empty());

  // A plain tap on a closed row runs its action.
  TouchInjector(*s.window).tap(s.centerOf(0));
  EXPECT_EQ(s.journal, (std::vector<std::string>{"tap row 0"}));
}

TEST_F(DeclarativeListTest, TheRowTakesASidewaysDragAndTheListAnUpwardOne) {
  ListScreen s(30);
  // A mostly sideways drag with a small upward part opens the row and leaves the list's offset at
  // zero.
  s.swipe(3, -150, -30);
  EXPECT_EQ(s.list->revealedRow(), 3u);
  EXPECT_EQ(s.list->contentOffset().y, 0) << "the list scrolled along with the swipe";

  // A mostly upward drag scrolls the list by over 100 points and closes row 3.
  s.swipe(5, -30, -300);
  EXPECT_GT(s.list->contentOffset().y, 100);
  EXPECT_EQ(s.list->revealedRow(), std::nullopt) << "scrolling puts the revealed Delete away";
  EXPECT_TRUE(s.journal.empty());
}

TEST_F(DeclarativeListTest, RowsWithoutADeleteActionDoNotSwipe) {
  ListScreen s(2, /*deletable=*/false);
  s.swipe(0, -180);
  EXPECT_EQ(s.list->revealedRow(), std::nullopt);
  // With no handler, a simulated delete reports nothing.
  s.list->simulateDelete({0});
  EXPECT_TRUE(s.deletions.empty());
}

TEST_F(DeclarativeListTest, SeveralPositionsAreDeletedAtOnce) {
  ListScreen s(4);
  // Positions given out of order, {3, 0, 2}, reach the handler as one set {0, 2, 3}; an empty set
  // causes no call.
  s.list->simulateDelete({3, 0, 2});
  EXPECT_EQ(s.deletions, (std::vector<IndexSet>{{0, 2, 3}}));
  s.list->simulateDelete({});
  EXPECT_EQ(s.deletions.size(), 1u) << "deleting nothing is no deletion";
}

}  // namespace
