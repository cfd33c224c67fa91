#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kits/geo/array.h"
#include "kits/geo/mercator.h"

namespace geo {

class SectionWriter;
class SectionReader;
struct ItemCheck;

// A uniform grid over world space holding item ids with their bounding boxes. Items are entered
// once per cell they overlap; a query reports each item once, in the first cell where the item's
// cell range meets the query's, so no de-duplication pass or scratch memory is needed. The cells
// are flat arrays (offsets into one list of ids), so a prepared grid is used where it lies.
class SpatialGrid {
 public:
  SpatialGrid() = default;
  // Covers `extent` with cells of about `cellSize` world units, at most `maxCells` per axis, and
  // files item i under `boxes[i]` (empty boxes are kept but found by no query).
  SpatialGrid(const WorldBox& extent, double cellSize, std::span<const WorldBox> boxes, int maxCells = 512);

  // Calls `visit(id)` for every item whose box intersects `query`.
  template <typename Visit>
  void query(const WorldBox& query, Visit&& visit) const;

  std::size_t size() const { return boxes_.size(); }
  // The box item `id` was filed under.
  const WorldBox& box(std::uint32_t id) const { return boxes_[id]; }

  void write(SectionWriter& out) const;
  // Throws PreparedFormatError when the stored grid's sizes do not hold together; the checks of
  // its items are added to `itemChecks` (made as the file is opened).
  static SpatialGrid read(SectionReader& in, std::vector<ItemCheck>& itemChecks);

 private:
  struct CellRange {
    int x0, y0, x1, y1;
  };
  CellRange rangeOf(const WorldBox& box) const;

  WorldBox extent_;
  double cellWidth_ = 1;
  double cellHeight_ = 1;
  int columns_ = 0;
  int rows_ = 0;
  Array<std::uint32_t> cellStarts_;  // columns_ * rows_ + 1 offsets into cellItems_
  Array<std::uint32_t> cellItems_;
  Array<WorldBox> boxes_;  // by item id; ids are dense
};

template <typename Visit>
void SpatialGrid::query(const WorldBox& box, Visit&& visit) const {
  if (cellStarts_.empty() || !box.intersects(extent_)) return;
  const CellRange q = rangeOf(box);
  for (int cy = q.y0; cy <= q.y1; ++cy) {
    for (int cx = q.x0; cx <= q.x1; ++cx) {
      const std::size_t cell = static_cast<std::size_t>(cy) * columns_ + cx;
      for (std::uint32_t k = cellStarts_[cell], end = cellStarts_[cell + 1]; k < end; ++k) {
        const std::uint32_t id = cellItems_[k];
        const WorldBox& itemBox = boxes_[id];
        const CellRange r = rangeOf(itemBox);
        if (cx != std::max(r.x0, q.x0) || cy != std::max(r.y0, q.y0)) continue;
        if (itemBox.intersects(box)) visit(id);
      }
    }
  }
}

}  // namespace geo
