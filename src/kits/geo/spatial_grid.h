#pragma once

#include <cstdint>
#include <vector>

#include "kits/geo/mercator.h"

namespace geo {

// A uniform grid over world space holding item ids with their bounding boxes. Items are entered
// once per cell they overlap; a query reports each item once, in the first cell where the item's
// cell range meets the query's, so no de-duplication pass or scratch memory is needed.
class SpatialGrid {
 public:
  SpatialGrid() = default;
  // Covers `extent` with cells of about `cellSize` world units, at most `maxCells` per axis.
  SpatialGrid(const WorldBox& extent, double cellSize, int maxCells = 512);

  void insert(std::uint32_t id, const WorldBox& box);

  // Calls `visit(id)` for every item whose box intersects `query`.
  template <typename Visit>
  void query(const WorldBox& query, Visit&& visit) const;

  std::size_t size() const { return boxes_.size(); }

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
  std::vector<std::vector<std::uint32_t>> cells_;
  std::vector<WorldBox> boxes_;  // by item id; ids are dense
};

template <typename Visit>
void SpatialGrid::query(const WorldBox& box, Visit&& visit) const {
  if (cells_.empty() || !box.intersects(extent_)) return;
  const CellRange q = rangeOf(box);
  for (int cy = q.y0; cy <= q.y1; ++cy) {
    for (int cx = q.x0; cx <= q.x1; ++cx) {
      for (std::uint32_t id : cells_[static_cast<std::size_t>(cy) * columns_ + cx]) {
        const WorldBox& itemBox = boxes_[id];
        const CellRange r = rangeOf(itemBox);
        if (cx != std::max(r.x0, q.x0) || cy != std::max(r.y0, q.y0)) continue;
        if (itemBox.intersects(box)) visit(id);
      }
    }
  }
}

}  // namespace geo
