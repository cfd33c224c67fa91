/*
 * Checks ScrollView paging under injected touch drags and the clamping of content offsets set from
 * code.
 */
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "platform/ui/event_dispatch.h"
#include "platform/ui/window.h"
#include "ui_fixture.h"

namespace {

using namespace ui;
using uitest::UiTest;

TEST_F(UiTest, HorizontalPagingSnapsToTheNearestOrFlickedPage) {
  auto window = std::make_shared<Window>(DisplayEnvironment::phone());
  auto pager = std::make_shared<ScrollView>(window->bounds());
  pager->setPagingEnabled(true);
  // Five pages, each the 390-point phone width; the content height equals the view's 844, so
  // nothing scrolls vertically.
  pager->setContentSize({390 * 5, 844});
  window->addSubview(pager);
  TouchInjector touches(*window);

  struct Case {
    const char* name;
    double from, to;
    int steps;
    double seconds;
    int page;
  };
  // Slow drags settle on the nearest page; a fast short flick turns one page.
  for (Case c : {Case{"slow past half", 300, 50, 30, 0.05, 1}, Case{"slow under half", 300, 200, 30, 0.05, 1},
                 Case{"fast flick", 300, 250, 2, 1.0 / 60, 2}, Case{"back", 100, 380, 30, 0.05, 1}}) {
    // Cases run in order and each starts on the page the previous one left: 250 points left from
    // page 0 passes half of 390 and reaches page 1; 100 points from page 1 stays there; 50 points
    // in two sixtieth-second steps flicks to page 2; 280 points right returns to page 1.
    SCOPED_TRACE(c.name);
    touches.drag({c.from, 400}, {c.to, 400}, c.steps, c.seconds);
    // 0.3 seconds lets the snap animation settle before the presented bounds are read.
    advance(0.3);
    EXPECT_EQ(pager->currentPage(LayoutAxis::horizontal), c.page);
    EXPECT_DOUBLE_EQ(pager->presented().boundsOrigin.x, 390.0 * c.page);
    EXPECT_DOUBLE_EQ(pager->contentOffset().y, 0);  // nothing to scroll vertically
  }
}

TEST_F(UiTest, ContentOffsetIsClampedAndMovesContentOnScreen) {
  auto screen = std::make_shared<View>(Rect::make(0, 0, 390, 844));
  // A 100-by-100 view over 100-by-300 content can scroll at most 200 down and not at all sideways.
  auto scroll = std::make_shared<ScrollView>(Rect::make(0, 0, 100, 100));
  screen->addSubview(scroll);
  auto content = std::make_shared<View>(Rect::make(0, 150, 10, 10));
  scroll->addSubview(content);
  scroll->setContentSize({100, 300});
  int scrolls = 0;
  scroll->onScroll = [&](ScrollView&) { ++scrolls; };
  // The x of 50 is clamped to 0 while y 120 is within range and kept.
  scroll->setContentOffset({50, 120});
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 120}));
  EXPECT_EQ(content->convertTo({0, 0}, scroll.get()), (Point{0, 150}));
  // The content sits at y 150 in the scroll view's coordinates; shifted up by the 120 offset it is
  // at y 30 on screen.
  EXPECT_EQ(content->convertTo({0, 0}, nullptr), (Point{0, 30}));
  scroll->setContentOffset({0, 1000});
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 200}));
  scroll->setContentOffset({0, -5});
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
  // onScroll fired once for each of the three setContentOffset calls, the clamped ones included.
  EXPECT_EQ(scrolls, 3);
}

}  // namespace
