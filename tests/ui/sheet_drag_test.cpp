#include <gtest/gtest.h>

#include "platform/ui/event_dispatch.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "ui_fixture.h"

namespace {

using namespace ui;

// A sheet whose whole view is a list three screens long.
class ListSheet : public ViewController {
 public:
  void loadView() override {
    auto list = std::make_shared<ScrollView>(displayEnvironment().bounds());
    list->setContentSize({390, 3 * 844});
    setView(list);
  }
  ScrollView& list() { return static_cast<ScrollView&>(*view()); }
  void viewDidDisappear(bool) override { ++disappearances; }
  int disappearances = 0;
};

// The grabber takes no touches, so it is found by walking the tree.
std::shared_ptr<View> findGrabber(const View& view) {
  for (const auto& subview : view.subviews()) {
    if (subview->debugName() == "grabber") return subview;
    if (auto found = findGrabber(*subview)) return found;
  }
  return nullptr;
}

// On the 390 x 844 phone (safe top 47): a medium sheet's top is at 422, a large one's at 57.
constexpr double kMediumTop = 422, kLargeTop = 57;

class SheetDragTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    window->setRootViewController(root);
    runUntilIdle();
  }

  std::shared_ptr<ListSheet> presentSheet(std::vector<SheetDetent> detents = {SheetDetent::medium,
                                                                              SheetDetent::large}) {
    auto sheet = std::make_shared<ListSheet>();
    sheet->sheetPresentationController()->detents = std::move(detents);
    sheet->sheetPresentationController()->prefersGrabberVisible = true;
    root->present(sheet, true);
    advance(ViewController::kTransitionDuration);
    return sheet;
  }
  // A finger moving from y0 to y1 down the middle of the screen in `seconds`, then time to settle.
  void drag(double y0, double y1, double seconds) {
    const int steps = std::max(1, static_cast<int>(seconds * 60));
    touches.drag({195, y0}, {195, y1}, steps, seconds / steps);
    advance(ViewController::kTransitionDuration + 0.05);
  }

  std::shared_ptr<Window> window = std::make_shared<Window>(DisplayEnvironment::phone());
  std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
  TouchInjector touches{*window};
};

TEST_F(SheetDragTest, ADragSettlesAtTheDetentItHeadsForOrClosesTheSheet) {
  struct Case {
    const char* what;
    bool startLarge;
    double y0, y1, seconds;
    std::optional<double> settledTop;  // none: closed
  };
  const Case cases[] = {
      {"pulled up by the grabber", false, kMediumTop + 5, 150, 0.3, kLargeTop},
      {"pulled a little up, slowly", false, kMediumTop + 20, kMediumTop - 40, 1, kMediumTop},
      {"pulled down from large to the middle", true, 100, 330, 1, kMediumTop},
      {"swiped down from medium", false, kMediumTop + 30, 750, 0.2, std::nullopt},
      {"dragged slowly to the bottom", false, kMediumTop + 30, 830, 2, std::nullopt},
      {"let go just below medium", false, kMediumTop + 30, kMediumTop + 120, 1, kMediumTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sheet = presentSheet();
    if (c.startLarge) drag(kMediumTop + 5, 100, 0.3);
    drag(c.y0, c.y1, c.seconds);
    if (c.settledTop) {
      EXPECT_EQ(root->presentedViewController(), sheet);
      EXPECT_DOUBLE_EQ(sheet->view()->frame().minY(), *c.settledTop);
      EXPECT_DOUBLE_EQ(sheet->view()->frame().height(), 844 - *c.settledTop);
      const auto grabber = findGrabber(*window);
      ASSERT_TRUE(grabber);
      EXPECT_DOUBLE_EQ(grabber->frame().minY(), *c.settledTop + 5);  // it moves with the sheet
      EXPECT_EQ(sheet->sheetPresentationController()->selectedDetent,
                *c.settledTop == kLargeTop ? SheetDetent::large : SheetDetent::medium);
      root->dismiss(false);
      runUntilIdle();
    } else {
      EXPECT_EQ(root->presentedViewController(), nullptr);
      EXPECT_EQ(sheet->disappearances, 1);
      EXPECT_FALSE(findGrabber(*window));
    }
  }
}

TEST_F(SheetDragTest, TheSheetFollowsTheFingerWhileItIsDown) {
  auto sheet = presentSheet();
  touches.down({195, 500});
  for (double y = 490; y >= 300; y -= 10) {
    advance(1.0 / 60);
    touches.move({195, y});
  }
  // The sheet moved as far as the finger did.
  EXPECT_DOUBLE_EQ(sheet->view()->frame().minY(), kMediumTop - 200);
  touches.move({195, 0});
  EXPECT_DOUBLE_EQ(sheet->view()->frame().minY(), kLargeTop);  // never above the large detent
  touches.up({195, 0});
}

TEST_F(SheetDragTest, AListScrolledDownScrollsBackBeforeTheSheetMoves) {
  auto sheet = presentSheet();
  drag(kMediumTop + 5, 150, 0.3);  // large
  // Up on a large sheet scrolls the list.
  drag(600, 300, 0.5);
  const double scrolled = sheet->list().contentOffset().y;
  EXPECT_GT(scrolled, 250);
  EXPECT_DOUBLE_EQ(sheet->view()->frame().minY(), kLargeTop);
  // Down on a scrolled list scrolls it back; the sheet stays.
  drag(300, 400, 0.5);
  EXPECT_DOUBLE_EQ(sheet->list().contentOffset().y, scrolled - 100);
  EXPECT_DOUBLE_EQ(sheet->view()->frame().minY(), kLargeTop);
  // At the top of the list, down moves the sheet and leaves the list where it was.
  sheet->list().setContentOffset({0, 0});
  drag(150, 380, 1);
  EXPECT_DOUBLE_EQ(sheet->view()->frame().minY(), kMediumTop);
  EXPECT_DOUBLE_EQ(sheet->list().contentOffset().y, 0);
}

TEST_F(SheetDragTest, OnlyDragsOnTheSheetMoveIt) {
  auto sheet = presentSheet();
  drag(200, 700, 0.2);  // on the dimmed screen above the sheet
  EXPECT_EQ(root->presentedViewController(), sheet);
  EXPECT_DOUBLE_EQ(sheet->view()->frame().minY(), kMediumTop);
  drag(kMediumTop + 30, kMediumTop + 38, 0.05);  // under the 10-point threshold: a touch, no drag
  EXPECT_DOUBLE_EQ(sheet->view()->frame().minY(), kMediumTop);
}

TEST_F(SheetDragTest, TheGrabberSlidesInAndOutWithTheSheet) {
  auto sheet = std::make_shared<ListSheet>();
  sheet->sheetPresentationController()->detents = {SheetDetent::medium, SheetDetent::large};
  sheet->sheetPresentationController()->prefersGrabberVisible = true;
  root->present(sheet, true);
  const auto grabber = findGrabber(*window);
  ASSERT_TRUE(grabber);
  for (bool leaving : {false, true}) {
    if (leaving) root->dismiss(true);
    for (int step = 0; step < 3; ++step) {
      advance(ViewController::kTransitionDuration / 4);
      EXPECT_DOUBLE_EQ(grabber->presented().frame.minY(), sheet->view()->presented().frame.minY() + 5);
    }
    advance(ViewController::kTransitionDuration / 4);
  }
}

TEST_F(SheetDragTest, ASheetWithOneDetentStaysThereOrCloses) {
  auto sheet = presentSheet({SheetDetent::medium});
  drag(kMediumTop + 5, 100, 0.3);
  EXPECT_DOUBLE_EQ(sheet->view()->frame().minY(), kMediumTop);
  drag(kMediumTop + 5, 800, 0.3);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

// A popover shown as a sheet on the phone keeps to its adaptive sheet's detents while dragged.
TEST_F(SheetDragTest, APopoverShownAsASheetKeepsToItsOwnDetents) {
  auto sheet = std::make_shared<ListSheet>();
  sheet->setModalPresentationStyle(ModalPresentationStyle::popover);
  sheet->popoverPresentationController()->adaptiveSheet.detents = {SheetDetent::medium};
  root->present(sheet, true);
  advance(ViewController::kTransitionDuration);
  ASSERT_DOUBLE_EQ(sheet->view()->frame().minY(), kMediumTop);
  touches.down({195, kMediumTop + 5});
  for (double y = kMediumTop; y >= 100; y -= 20) {
    touches.move({195, y});
    advance(1.0 / 60);
  }
  EXPECT_DOUBLE_EQ(sheet->view()->frame().minY(), kMediumTop) << "never above its only detent";
  touches.up({195, 100});
  advance(ViewController::kTransitionDuration + 0.05);
  EXPECT_DOUBLE_EQ(sheet->view()->frame().minY(), kMediumTop);
}

}  // namespace
