/*
 * Lays items out in columns, filled row by row, and calls the builder for an item only when its
 * row reaches the visible area. rows() gives every row's top and height: rowHeight measures built
 * items and falls back to the previous row's height as the estimate for an unbuilt row, so heights
 * shift as more rows get built. layoutSubviews first builds the rows in sight, walking down with
 * the same estimates, then centres each built view in its cell.
 */
#include "platform/ui/declarative/lazy_v_grid.h"

#include <algorithm>

namespace ui::declarative {

LazyVGrid::LazyVGrid(std::vector<GridItem> columns, double rowSpacing, std::size_t itemCount,
                     ItemBuilder build)
    : columns_(std::move(columns)), rowSpacing_(rowSpacing), build_(std::move(build)), items_(itemCount) {
  // With no columns, rowCount and columnWidths would divide by zero; one flexible column keeps the
  // count at least 1.
  if (columns_.empty()) columns_.push_back(GridItem::flexible());
}

std::size_t LazyVGrid::builtCount() const {
  return static_cast<std::size_t>(
      std::count_if(items_.begin(), items_.end(), [](const auto& v) { return v; }));
}

std::vector<double> LazyVGrid::columnWidths(double width) const {
  double gaps = 0;
  for (std::size_t i = 0; i + 1 < columns_.size(); ++i)
    gaps += columns_[i].spacing.value_or(kDefaultGridSpacing);
  // Example: three columns with default spacing in 300 points give gaps of 16 and a share of (300
  // - 16) / 3 ≈ 94.67, then each column clamps it. A width below the gaps gives a share of 0,
  // which the clamp lifts to the minimum.
  const double share = std::max(0.0, width - gaps) / static_cast<double>(columns_.size());
  std::vector<double> widths;
  for (const auto& column : columns_) widths.push_back(std::clamp(share, column.minimum, column.maximum));
  return widths;
}

std::size_t LazyVGrid::rowCount() const {
  // Ceiling division: 7 items in 3 columns make 3 rows.
  return (items_.size() + columns_.size() - 1) / columns_.size();
}

double LazyVGrid::rowHeight(std::size_t row, double width, double estimate) const {
  const auto widths = columnWidths(width);
  bool built = false;
  double height = 0;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const std::size_t index = row * columns_.size() + c;
    if (index >= items_.size() || !items_[index]) continue;
    built = true;
    height = std::max(height, items_[index]->intrinsicHeightForWidth(widths[c]));
  }
  // A row with no built item takes the estimate passed in.
  return built ? height : estimate;
}

std::vector<LazyVGrid::Row> LazyVGrid::rows(double width) const {
  std::vector<Row> result;
  double top = 0, estimate = 0;
  for (std::size_t r = 0; r < rowCount(); ++r) {
    const double height = rowHeight(r, width, estimate);
    estimate = height;
    result.push_back({top, height});
    top += height + rowSpacing_;
  }
  return result;
}

double LazyVGrid::intrinsicHeightForWidth(double width) const {
  const auto all = rows(width);
  return all.empty() ? 0 : all.back().top + all.back().height;
}

Size LazyVGrid::intrinsicContentSize() const {
  return {kNoIntrinsicMetric, intrinsicHeightForWidth(bounds().width())};
}

Rect LazyVGrid::visibleRect() const {
  Rect visible = bounds();
  for (const View* v = superview(); v; v = v->superview()) {
    // Only clipping ancestors cut the visible area, plus the topmost ancestor, which is always
    // intersected even when it does not clip.
    if (v->clipsToBounds() || !v->superview())
      visible = visible.intersection(v->convertRectTo(v->bounds(), this));
  }
  return visible;
}

void LazyVGrid::build(std::size_t index) {
  // A builder that returns null leaves the slot empty, so the item is asked for again on later
  // layouts.
  if (items_[index] || !build_) return;
  items_[index] = build_(index);
  if (items_[index]) addSubview(items_[index]);
}

void LazyVGrid::layoutSubviews() {
  View::layoutSubviews();
  const double width = bounds().width();
  const Rect visible = visibleRect();
  // Row by row, as the estimates of the rows below depend on the rows built above.
  double top = 0, estimate = 0;
  // The walk stops once a row's top passes the bottom of the visible area.
  for (std::size_t r = 0; r < rowCount() && top <= visible.maxY(); ++r) {
    // Row 0 is always built, so the estimates below rest on a measured height; a later row is
    // built when its bottom, as estimated, reaches the top of the visible area.
    if (r == 0 || top + rowHeight(r, width, estimate) >= visible.minY()) {
      for (std::size_t c = 0; c < columns_.size() && r * columns_.size() + c < items_.size(); ++c)
        build(r * columns_.size() + c);
    }
    // Measured again after building, so the next row's estimate uses the real height.
    estimate = rowHeight(r, width, estimate);
    top += estimate + rowSpacing_;
  }

  const auto widths = columnWidths(width);
  double used = 0;
  for (std::size_t c = 0; c < columns_.size(); ++c)
    used += widths[c] + (c + 1 < columns_.size() ? columns_[c].spacing.value_or(kDefaultGridSpacing) : 0);
  const auto placed = rows(width);
  for (std::size_t index = 0; index < items_.size(); ++index) {
    const auto& view = items_[index];
    if (!view) continue;
    const std::size_t r = index / columns_.size(), c = index % columns_.size();
    double x = (width - used) / 2;
    for (std::size_t k = 0; k < c; ++k) x += widths[k] + columns_[k].spacing.value_or(kDefaultGridSpacing);
    // The item is no taller than its row and is centred vertically in it.
    const double height = std::min(placed[r].height, view->intrinsicHeightForWidth(widths[c]));
    view->setFrame(Rect::make(x, placed[r].top + (placed[r].height - height) / 2, widths[c], height));
  }
}

}  // namespace ui::declarative
