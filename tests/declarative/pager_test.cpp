/*
 * Tests of ScrollPositionPager and PagedTabView on a phone-sized window. The main queue is cleared
 * and put on a virtual clock before each test and cleared after it. makePager binds the pager two
 * ways: the pager writes its position into the fixture's State through a binding, and an observer
 * on that State sends every value set back through setScrollPosition. Tests set positions or
 * offsets, or drag with injected touches and advance the clock 0.3 s so that snapping settles
 * before they check offsets, item effects and the bound value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/main_queue.h"
#include "platform/ui/declarative/paged_tab_view.h"
#include "platform/ui/declarative/scroll_position_pager.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/window.h"

namespace {

using ui::declarative::PagedTabView;
using ui::declarative::ScrollPositionPager;
using ui::declarative::ScrollTransitionEffect;
using ui::declarative::ScrollTransitionPhase;
using ui::declarative::State;

class PagerTest : public ::testing::Test {
 protected:
  // Clearing first drops work left by earlier tests, and the virtual clock makes queue().advance
  // move time exactly.
  void SetUp() override {
    queue().clear();
    queue().useVirtualClock(0);
  }
  void TearDown() override { queue().clear(); }
  static foundation::MainQueue& queue() { return foundation::MainQueue::main(); }

  // Returns count plain views with no content, enough to give the pager and tab view something to
  // lay out.
  static std::vector<std::shared_ptr<ui::View>> items(int count) {
    std::vector<std::shared_ptr<ui::View>> views;
    for (int i = 0; i < count; ++i) views.push_back(std::make_shared<ui::View>());
    return views;
  }

  // A 390-wide pager of five 300 × 400 items, 16 apart, with margins that let the ends rest in
  // the centre, writing its position into `position`.
  std::shared_ptr<ScrollPositionPager> makePager() {
    auto pager = std::make_shared<ScrollPositionPager>();
    pager->setFrame(ui::Rect::make(0, 100, 390, 500));
    pager->setItems(items(5));
    pager->setItemSize({300, 400});
    pager->setSpacing(16);
    pager->setContentMargin(45);
    pager->bindScrollPosition(position.binding());
    // The weak capture keeps the State's observer from holding the pager alive. Once the pager is
    // gone, values set do nothing.
    position.observe([weak = std::weak_ptr<ScrollPositionPager>(pager)](const std::optional<int>& p) {
      if (auto pager = weak.lock()) pager->setScrollPosition(p);
    });
    pager->setScrollTransition([](ScrollTransitionPhase phase) {
      // The centred item is full size and opaque, and the others shrink to 0.88 and fade to 0.5.
      return phase.isIdentity() ? ScrollTransitionEffect{1, 1} : ScrollTransitionEffect{0.88, 0.5};
    });
    window->addSubview(pager);
    window->layoutNow();
    return pager;
  }

  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::DisplayEnvironment::phone());
  // Starts as nullopt, with no item chosen.
  State<std::optional<int>> position{std::nullopt};
};

TEST_F(PagerTest, TheScrollPositionCentresItsItemAndTheNeighboursPeekShrunkAndFaded) {
  auto pager = makePager();
  position.set(2);
  // The 390-wide pager's centre is 390 / 2 = 195.
  EXPECT_EQ(pager->itemFrame(2).midX() - pager->contentOffset().x, 195);  // in the centre
  // 90 of margins, 1500 of items and 64 of gaps give 1654.
  EXPECT_DOUBLE_EQ(pager->contentSize().width, 2 * 45 + 5 * 300 + 4 * 16);
  EXPECT_EQ(pager->items()[2]->alpha(), 1);
  EXPECT_EQ(pager->items()[2]->transform(), ui::AffineTransform::identity());
  for (const int neighbour : {1, 3}) {
    SCOPED_TRACE(neighbour);
    EXPECT_DOUBLE_EQ(pager->items()[neighbour]->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(pager->items()[neighbour]->transform().a, 0.88);
  }
  // The first and the last item can rest in the centre too.
  position.set(0);
  // Item 0 spans 45 to 345, so its centre at 195 needs no offset.
  EXPECT_DOUBLE_EQ(pager->contentOffset().x, 0);
  position.set(4);
  // Item 4 starts at 45 + 4 × 316 = 1309, and its centre at 1459 needs an offset of 1459 − 195 =
  // 1264. That equals 1654 − 390, the maximum.
  EXPECT_DOUBLE_EQ(pager->contentOffset().x, pager->maximumContentOffset().x);
  // Positions outside the items change nothing.
  position.set(9);
  // Position 9 matches no item and leaves the offset where it was.
  EXPECT_DOUBLE_EQ(pager->contentOffset().x, pager->maximumContentOffset().x);
}

TEST_F(PagerTest, TheTransitionFollowsTheOffsetWhileAnItemLeaves) {
  auto pager = makePager();
  position.set(0);
  // Item 0 starts at x 45; scrolled 45 + 75 its left quarter is out: half way to its centre.
  pager->setContentOffset({45 + 75, 0});
  // At an offset of 120, item 0's left edge sits at 45 − 120 = −75. A quarter of its 300 is out,
  // which gives phase −0.5. Halfway between the effects, scale is 1 − 0.12 × 0.5 = 0.94 and alpha
  // is 1 − 0.5 × 0.5 = 0.75.
  EXPECT_DOUBLE_EQ(pager->phaseOf(0).value, -0.5);
  EXPECT_DOUBLE_EQ(pager->items()[0]->transform().a, 0.94);
  EXPECT_DOUBLE_EQ(pager->items()[0]->alpha(), 0.75);
}

TEST_F(PagerTest, SwipesSnapToTheNextItemAndWriteThePositionOnce) {
  auto pager = makePager();
  position.set(1);
  std::vector<std::optional<int>> writes;
  position.observe([&](const std::optional<int>& p) { writes.push_back(p); });
  ui::TouchInjector touches(*window);
  struct Case {
    double fromX, toX, seconds;
    int expected;
  };
  // A slow drag past half an item, a quick short flick, a long fling (one item at most) and a
  // short slow nudge that falls back.
  for (const Case& c :
       {Case{300, 100, 0.5, 2}, Case{250, 200, 0.05, 3}, Case{380, 10, 0.1, 4}, Case{100, 160, 0.6, 4}}) {
    SCOPED_TRACE(c.expected);
    writes.clear();
    // About 60 touch moves per second, at least 2. For example, 0.05 s gives 3 steps and 0.5 s
    // gives 30.
    const int steps = std::max(2, static_cast<int>(c.seconds * 60));
    touches.drag({c.fromX, 350}, {c.toX, 350}, steps, c.seconds / steps);
    // Gives the pager time to snap before the position and offset are checked.
    queue().advance(0.3);
    EXPECT_EQ(position.get(), c.expected);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, pager->offsetCentring(static_cast<std::size_t>(c.expected)));
    // A swipe writes the bound position at most once, even while the offset passes other items.
    EXPECT_LE(writes.size(), 1u);
  }
}

TEST_F(PagerTest, ThePagedTabViewSettlesOnAPageAndShowsItsDots) {
  auto tabs = std::make_shared<PagedTabView>();
  tabs->setFrame(ui::Rect::make(0, 0, 390, 600));
  tabs->setPages(items(3));
  State<int> selection{0};
  tabs->bindSelection(selection.binding());
  window->addSubview(tabs);
  window->layoutNow();
  EXPECT_EQ(tabs->indexDots()->pageCount(), 3);
  // Each page fills the 390-wide view, so page 1 starts at x 390.
  EXPECT_EQ(tabs->pages()[1]->frame(), ui::Rect::make(390, 0, 390, 600));
  const ui::Rect dots = tabs->indexDots()->frame();
  EXPECT_DOUBLE_EQ(dots.midX(), 195);
  EXPECT_GT(dots.minY(), 550);

  // A 240-point drag to the left over 20 steps at 60 per second moves one page on.
  ui::TouchInjector(*window).drag({300, 300}, {60, 300}, 20, 1.0 / 60);
  queue().advance(0.3);
  EXPECT_EQ(selection.get(), 1);
  EXPECT_EQ(tabs->indexDots()->currentPage(), 1);
  EXPECT_DOUBLE_EQ(tabs->scrollView()->contentOffset().x, 390);

  tabs->setSelection(2);  // the bound value written elsewhere
  // The selection set from outside scrolls to 2 × 390 and moves the dots with it.
  EXPECT_DOUBLE_EQ(tabs->scrollView()->contentOffset().x, 780);
  EXPECT_EQ(tabs->indexDots()->currentPage(), 2);
}

}  // namespace
