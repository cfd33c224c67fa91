/*
 * Builds, stores and reopens a uniform grid that files item ids under the cells their boxes cover.
 * The constructor sizes the cells from the extent, then fills a compressed layout: cellStarts_
 * holds one offset per cell plus a final total, and each cell's ids are the run of cellItems_
 * between its offset and the next. rangeOf maps a box to the clamped block of cells it covers.
 * Building and querying both use it, so they agree on where an item lies. write and read keep one
 * field order.
 */
#include "kits/geo/spatial_grid.h"

#include <algorithm>
#include <cmath>

#include "kits/geo/prepared_file.h"

namespace geo {

SpatialGrid::SpatialGrid(const WorldBox& extent, double cellSize, std::span<const WorldBox> boxes,
                         int maxCells)
    : extent_(extent), boxes_(std::vector<WorldBox>(boxes.begin(), boxes.end())) {
  // An empty extent leaves zero rows and columns and no offsets, which query and read both treat
  // as a grid holding nothing.
  if (extent.isEmpty()) return;
  // A zero width or height is raised to a tiny positive one, so the cell sizes below never divide
  // by zero.
  const double width = std::max(extent.maxX - extent.minX, 1e-12);
  const double height = std::max(extent.maxY - extent.minY, 1e-12);
  // Clamped before the conversion: an extent far too large (or not a number) gets the most or
  // the fewest cells.
  const auto cellsAlong = [&](double span) {
    // A width of 1000 with cellSize 300 gives ceil(3.33) = 4 columns, each then 250 wide. A NaN
    // fails the test and gives 1.
    const double cells = std::ceil(span / cellSize);
    return cells >= 1 ? static_cast<int>(std::min(cells, static_cast<double>(maxCells))) : 1;
  };
  columns_ = cellsAlong(width);
  rows_ = cellsAlong(height);
  cellWidth_ = width / columns_;
  cellHeight_ = height / rows_;
  // Two passes: count the items of every cell, then place them.
  std::vector<std::uint32_t> starts(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
  const auto forEachCell = [&](const WorldBox& box, auto&& f) {
    if (box.isEmpty()) return;
    const CellRange r = rangeOf(box);
    for (int cy = r.y0; cy <= r.y1; ++cy)
      for (int cx = r.x0; cx <= r.x1; ++cx) f(static_cast<std::size_t>(cy) * columns_ + cx);
  };
  // First pass: each covered cell counts into the slot after it. After the prefix sum, starts[c]
  // is where cell c's ids begin and starts.back() is the total.
  for (const WorldBox& box : boxes) forEachCell(box, [&](std::size_t cell) { ++starts[cell + 1]; });
  for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  std::vector<std::uint32_t> items(starts.back());
  // fill is a write cursor per cell. Ids are placed in increasing order, so each cell's run stays
  // sorted by id.
  std::vector<std::uint32_t> fill(starts.begin(), starts.end() - 1);
  for (std::size_t id = 0; id < boxes.size(); ++id)
    forEachCell(boxes[id], [&](std::size_t cell) { items[fill[cell]++] = static_cast<std::uint32_t>(id); });
  cellStarts_ = std::move(starts);
  cellItems_ = std::move(items);
}

SpatialGrid::CellRange SpatialGrid::rangeOf(const WorldBox& box) const {
  // Clamped before the conversion: a point far outside (or not a number) lands on the edge.
  const auto cell = [](double offset, double size, int count) {
    const double index = std::floor(offset / size);
    // With the extent starting at 0, cells 10 wide and 5 columns, an offset of 25 gives cell 2, 70
    // gives 4 (the last) and -3 gives 0.
    return index >= 1 ? static_cast<int>(std::min(index, count - 1.0)) : 0;
  };
  return {
      cell(box.minX - extent_.minX, cellWidth_, columns_), cell(box.minY - extent_.minY, cellHeight_, rows_),
      cell(box.maxX - extent_.minX, cellWidth_, columns_), cell(box.maxY - extent_.minY, cellHeight_, rows_)};
}

void SpatialGrid::write(SectionWriter& out) const {
  out.value(extent_);
  out.value(cellWidth_);
  out.value(cellHeight_);
  out.value(columns_);
  out.value(rows_);
  out.array(cellStarts_);
  out.array(cellItems_);
  out.array(boxes_);
}

SpatialGrid SpatialGrid::read(SectionReader& in, std::vector<ItemCheck>& itemChecks) {
  SpatialGrid grid;
  grid.extent_ = in.value<WorldBox>();
  grid.cellWidth_ = in.value<double>();
  grid.cellHeight_ = in.value<double>();
  grid.columns_ = in.value<int>();
  grid.rows_ = in.value<int>();
  grid.cellStarts_ = in.array<std::uint32_t>();
  grid.cellItems_ = in.array<std::uint32_t>();
  grid.boxes_ = in.array<WorldBox>();
  // Queries index cells and items by these: every one must lie inside the grid.
  const bool empty = grid.cellStarts_.empty();
  const bool sized =
      empty || (grid.columns_ > 0 && grid.rows_ > 0 && std::isfinite(grid.extent_.minX) &&
                std::isfinite(grid.extent_.minY) && grid.cellWidth_ > 0 && grid.cellHeight_ > 0);
  if (!sized) throw PreparedFormatError("spatial grid does not hold together");
  const std::size_t cells = empty ? 0 : static_cast<std::size_t>(grid.columns_) * grid.rows_;
  const auto isItem = [items = grid.boxes_.size()](std::uint32_t id) { return id < items; };
  if (!empty) itemChecks.push_back(offsetsCheck(grid.cellStarts_, cells, grid.cellItems_.size()));
  itemChecks.push_back(ItemCheck::of(grid.cellItems_, isItem));
  return grid;
}

}  // namespace geo
