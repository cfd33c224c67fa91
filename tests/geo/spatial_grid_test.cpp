// The spatial grid: what a stored grid must satisfy before queries trust it, and extents no
// region of the earth has (a crafted prepared file's coordinates) answered without undefined
// arithmetic.

#include "kits/geo/spatial_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "kits/geo/prepared_file.h"

namespace {

const geo::WorldBox kExtent{0, 0, 1, 1};
const std::vector<geo::WorldBox> kBoxes = {{0.1, 0.1, 0.2, 0.2}, {0.6, 0.6, 0.9, 0.9}};

std::vector<std::uint32_t> found(const geo::SpatialGrid& grid, const geo::WorldBox& box) {
  std::vector<std::uint32_t> ids;
  grid.query(box, [&](std::uint32_t id) { ids.push_back(id); });
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Reads a stored grid and makes the checks of its items at once, as opening its file would.
geo::SpatialGrid readBack(const geo::SectionWriter& out) {
  geo::SectionReader in(out.bytes(), nullptr);
  std::vector<geo::ItemCheck> checks;
  auto grid = geo::SpatialGrid::read(in, checks);
  for (const geo::ItemCheck& check : checks)
    if (!check.run({check.first, check.count * check.itemSize}))
      throw geo::PreparedFormatError("spatial grid does not hold together");
  return grid;
}

TEST(SpatialGridTest, AStoredGridReadBackFindsTheSame) {
  const geo::SpatialGrid grid(kExtent, 0.25, kBoxes);
  geo::SectionWriter out;
  grid.write(out);
  const auto read = readBack(out);
  EXPECT_EQ(found(read, kExtent), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(found(read, {0.5, 0.5, 0.7, 0.7}), (std::vector<std::uint32_t>{1}));
}

// A stored grid written field by field, then spoilt one way per case: each is refused.
struct StoredGrid {
  geo::WorldBox extent = kExtent;
  double cellWidth = 0.5, cellHeight = 0.5;
  int columns = 2, rows = 2;
  std::vector<std::uint32_t> cellStarts = {0, 1, 1, 1, 2};
  std::vector<std::uint32_t> cellItems = {0, 1};
  std::vector<geo::WorldBox> boxes = kBoxes;

  geo::SectionWriter written() const {
    geo::SectionWriter out;
    out.value(extent);
    out.value(cellWidth);
    out.value(cellHeight);
    out.value(columns);
    out.value(rows);
    out.array(cellStarts);
    out.array(cellItems);
    out.array(boxes);
    return out;
  }
};

TEST(SpatialGridTest, StoredGridsThatDoNotHoldTogetherAreRefused) {
  ASSERT_EQ(found(readBack(StoredGrid{}.written()), kExtent), (std::vector<std::uint32_t>{0, 1}));
  const struct {
    const char* what;
    void (*spoil)(StoredGrid&);
  } cases[] = {
      {"an item past the boxes", [](StoredGrid& g) { g.cellItems[1] = 7; }},
      {"cells that start past their end",
       [](StoredGrid& g) {
         g.cellStarts = {0, 2, 1, 1, 2};
       }},
      {"the last cell short of the items", [](StoredGrid& g) { g.cellStarts.back() = 1; }},
      {"more columns than cells", [](StoredGrid& g) { g.columns = 3; }},
      {"negative rows", [](StoredGrid& g) { g.rows = -2; }},
      {"cells of no width", [](StoredGrid& g) { g.cellWidth = 0; }},
      {"cells of no height", [](StoredGrid& g) { g.cellHeight = -1; }},
      {"an extent that is not a number", [](StoredGrid& g) { g.extent.minX = std::nan(""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoredGrid grid;
    c.spoil(grid);
    EXPECT_THROW(readBack(grid.written()), geo::PreparedFormatError);
  }
}

// Found by fuzzing: a grid over coordinates far off the earth converted a huge cell count to int.
TEST(SpatialGridTest, ExtentsFarOffTheEarthStillGiveAGridThatAnswers) {
  const double huge = 1e300, nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<geo::WorldBox> boxes = {{0, 0, 1, 1}, {huge / 2, 0, huge, 1}};
  const geo::SpatialGrid wide({0, 0, huge, 1}, 1e-6, boxes);
  EXPECT_EQ(found(wide, {0, 0, huge, 1}), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(found(wide, {-huge, -huge, huge, huge}), (std::vector<std::uint32_t>{0, 1}));
  const geo::SpatialGrid notANumber({0, 0, nan, 1}, 1e-6, boxes);
  found(notANumber, {0, 0, 1, 1});  // whatever it finds, it answers
}

}  // namespace
