#include "kits/geo/spatial_grid.h"

#include <algorithm>
#include <cmath>

namespace geo {

SpatialGrid::SpatialGrid(const WorldBox& extent, double cellSize, int maxCells) : extent_(extent) {
  if (extent.isEmpty()) return;
  const double width = std::max(extent.maxX - extent.minX, 1e-12);
  const double height = std::max(extent.maxY - extent.minY, 1e-12);
  columns_ = std::clamp(static_cast<int>(std::ceil(width / cellSize)), 1, maxCells);
  rows_ = std::clamp(static_cast<int>(std::ceil(height / cellSize)), 1, maxCells);
  cellWidth_ = width / columns_;
  cellHeight_ = height / rows_;
  cells_.resize(static_cast<std::size_t>(columns_) * rows_);
}

SpatialGrid::CellRange SpatialGrid::rangeOf(const WorldBox& box) const {
  auto column = [&](double x) {
    return std::clamp(static_cast<int>(std::floor((x - extent_.minX) / cellWidth_)), 0, columns_ - 1);
  };
  auto row = [&](double y) {
    return std::clamp(static_cast<int>(std::floor((y - extent_.minY) / cellHeight_)), 0, rows_ - 1);
  };
  return {column(box.minX), row(box.minY), column(box.maxX), row(box.maxY)};
}

void SpatialGrid::insert(std::uint32_t id, const WorldBox& box) {
  if (boxes_.size() <= id) boxes_.resize(id + 1);
  boxes_[id] = box;
  if (cells_.empty() || box.isEmpty()) return;
  const CellRange r = rangeOf(box);
  for (int cy = r.y0; cy <= r.y1; ++cy)
    for (int cx = r.x0; cx <= r.x1; ++cx) cells_[static_cast<std::size_t>(cy) * columns_ + cx].push_back(id);
}

}  // namespace geo
