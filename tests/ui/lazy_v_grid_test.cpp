/*
 * Tests LazyVGrid: how it turns GridItem column specs into column widths, how it places items in
 * rows, and how it builds items through its builder only once their row comes into the scroll
 * view's visible area. FixedHeightView reports one height for any width, so every row height in
 * these traces is known in advance.
 */
#include "platform/ui/declarative/lazy_v_grid.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using ui::Rect;
using ui::declarative::GridItem;
using ui::declarative::LazyVGrid;

// A cell as tall as it says.
class FixedHeightView : public ui::View {
 public:
  explicit FixedHeightView(double height) : height_(height) {}
  // The width is ignored, so every row height comes straight from the constructor value.
  double intrinsicHeightForWidth(double) const override { return height_; }

 private:
  double height_;
};

// Layout tests use the UI fixture; the width table below runs as a plain test without it.
class LazyVGridLayoutTest : public UiTest {};

TEST(LazyVGridTest, FlexibleColumnsShareTheWidthLeftAfterTheGapsWithinTheirLimits) {
  struct Case {
    const char* what;
    std::vector<GridItem> columns;
    double width;
    std::vector<double> widths;
  };
  // 342 − 8 = 334, halved to 167. With 20 − 8 = 12, a half is 6, so the minimum of 10 wins. With
  // 208 − 8 = 200, each half is 100 and the first is capped at 50. A column's own gap of 20 leaves
  // 200, so 100 each. 316 − 2 × 8 = 300 gives 100 each.
  const Case cases[] = {
      {"two equal halves after the default 8",
       {GridItem::flexible(10), GridItem::flexible(10)},
       342,
       {167, 167}},
      {"too narrow: the minimum holds", {GridItem::flexible(10), GridItem::flexible(10)}, 20, {10, 10}},
      {"a maximum caps its column", {GridItem::flexible(10, 50), GridItem::flexible(10)}, 208, {50, 100}},
      {"a column's own gap", {{10, 1e9, 20.0}, GridItem::flexible(10)}, 220, {100, 100}},
      {"three columns",
       {GridItem::flexible(), GridItem::flexible(), GridItem::flexible()},
       316,
       {100, 100, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No items and no builder, because only columnWidths is asked for.
    LazyVGrid grid(c.columns, 16, 0, {});
    EXPECT_EQ(grid.columnWidths(c.width), c.widths);
  }
}

TEST_F(LazyVGridLayoutTest, ItemsFillTheRowsLeftToRightAndEachRowIsAsTallAsItsTallestItem) {
  const std::vector<double> heights{100, 60, 40, 40, 80};
  auto grid = std::make_shared<LazyVGrid>(
      std::vector{GridItem::flexible(), GridItem::flexible()}, 16, heights.size(),
      [&](std::size_t i) { return std::make_shared<FixedHeightView>(heights[i]); });
  grid->setFrame(Rect::make(0, 0, 208, 500));
  grid->layoutIfNeeded();
  ASSERT_EQ(grid->builtCount(), 5u);
  EXPECT_EQ(grid->item(0)->frame(), Rect::make(0, 0, 100, 100));
  // Row 0 is 100 tall, so the 60-point item sits at (100 − 60) / 2 = 20.
  EXPECT_EQ(grid->item(1)->frame(), Rect::make(108, 20, 100, 60));  // centred in its cell
  // Row 1 starts at 100 + 16 = 116, and row 2 at 116 + 40 + 16 = 172.
  EXPECT_EQ(grid->item(2)->frame(), Rect::make(0, 116, 100, 40));
  EXPECT_EQ(grid->item(3)->frame(), Rect::make(108, 116, 100, 40));
  EXPECT_EQ(grid->item(4)->frame(), Rect::make(0, 172, 100, 80));  // a last row half full
  // The total height is 172 + 80 = 252.
  EXPECT_DOUBLE_EQ(grid->intrinsicHeightForWidth(208), 252);
}

TEST_F(LazyVGridLayoutTest, ItemsAreBuiltOnlyWhenTheirRowScrollsIntoSightAndThenKept) {
  auto window = std::make_shared<ui::Window>(ui::DisplayEnvironment::phone());
  auto scroll = std::make_shared<ui::ScrollView>(Rect::make(0, 100, 390, 250));
  std::vector<std::size_t> built;
  auto grid = std::make_shared<LazyVGrid>(std::vector{GridItem::flexible(), GridItem::flexible()}, 16, 20,
                                          [&](std::size_t i) {
                                            built.push_back(i);
                                            return std::make_shared<FixedHeightView>(100);
                                          });
  scroll->addSubview(grid);
  window->addSubview(scroll);
  // Before it has a size only the first row is built, to learn how tall rows are.
  grid->layoutIfNeeded();
  EXPECT_EQ(built, (std::vector<std::size_t>{0, 1}));

  const double height = grid->intrinsicHeightForWidth(390);
  // Twenty items in two columns make 10 rows of 100 with 9 gaps of 16, which is 1144.
  EXPECT_DOUBLE_EQ(height, 10 * 100 + 9 * 16);  // unbuilt rows are assumed as tall as the last built
  grid->setFrame(Rect::make(0, 0, 390, height));
  scroll->setContentSize({390, height});
  window->layoutNow();
  // Rows at 0, 116 and 232 reach into the 250 points on screen.
  EXPECT_EQ(grid->builtCount(), 6u);

  // Scrolling to rows 5 and 6 builds them; rows passed keep their items.
  scroll->setContentOffset({0, 5 * 116});
  window->layoutNow();
  EXPECT_EQ(grid->builtCount(), 12u);
  // Row 3 was scrolled past without ever being in sight, so its items were never built.
  EXPECT_FALSE(grid->item(6));
  EXPECT_TRUE(grid->item(10));
  EXPECT_TRUE(grid->item(13));
  EXPECT_FALSE(grid->item(16));
  // The column width is (390 − 8) / 2 = 191.
  EXPECT_EQ(grid->item(10)->frame(), Rect::make(0, 580, 191, 100));
  EXPECT_EQ(std::count(built.begin(), built.end(), 0u), 1);  // never built twice
}

}  // namespace
}  // namespace uitest
