#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/view.h"

namespace ui::declarative {

// The gap the platform puts between grid columns when a column names none.
inline constexpr double kDefaultGridSpacing = 8;

// One column of a vertical grid: flexible between `minimum` and `maximum` wide, sharing the
// width left after the gaps equally with the other flexible columns. `spacing` is the gap after
// it (none: the default).
struct GridItem {
  double minimum = 10;
  double maximum = std::numeric_limits<double>::infinity();
  std::optional<double> spacing;

  static GridItem flexible(double minimum = 10, double maximum = std::numeric_limits<double>::infinity()) {
    return {minimum, maximum, std::nullopt};
  }
  friend bool operator==(const GridItem&, const GridItem&) = default;
};

// A grid that fills its columns row by row, top down, and builds an item only when its row
// comes into sight (inside the grid's bounds and every clipping ancestor, such as a scroll view
// it sits in). Items keep their view once built. Each row is as tall as its tallest item at its
// column width; rows not built yet are assumed as tall as the last row built. The columns are
// centred in the width the grid gets and each item is centred in its cell.
class LazyVGrid : public View {
 public:
  using ItemBuilder = std::function<std::shared_ptr<View>(std::size_t index)>;

  LazyVGrid(std::vector<GridItem> columns, double rowSpacing, std::size_t itemCount, ItemBuilder build);

  const std::vector<GridItem>& columns() const { return columns_; }
  double rowSpacing() const { return rowSpacing_; }
  std::size_t itemCount() const { return items_.size(); }
  // The item's view, or null while it has not been built.
  const std::shared_ptr<View>& item(std::size_t index) const { return items_.at(index); }
  std::size_t builtCount() const;

  // The widths of the columns in a grid `width` wide.
  std::vector<double> columnWidths(double width) const;

  double intrinsicHeightForWidth(double width) const override;
  Size intrinsicContentSize() const override;
  // Builds the items whose rows are in sight, then places every built item.
  void layoutSubviews() override;

 private:
  struct Row {
    double top = 0;
    double height = 0;
  };
  std::size_t rowCount() const;
  // Top and height of every row at this width (estimates for rows not built).
  std::vector<Row> rows(double width) const;
  double rowHeight(std::size_t row, double width, double estimate) const;
  // The part of the bounds that the grid's clipping ancestors let be seen.
  Rect visibleRect() const;
  void build(std::size_t index);

  std::vector<GridItem> columns_;
  double rowSpacing_;
  ItemBuilder build_;
  std::vector<std::shared_ptr<View>> items_;
};

}  // namespace ui::declarative
