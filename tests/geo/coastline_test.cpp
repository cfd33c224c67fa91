#include "kits/geo/coastline.h"

#include <gtest/gtest.h>

namespace {
// A box from (0,0) to (10,10); y grows south as in world space.
const geo::WorldBox kBox = geo::WorldBox::around({0, 0}, {10, 10});

double area(const geo::Ring& ring) {
  double a = 0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    a += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
  return std::abs(a) / 2;
}
}  // namespace

TEST(CoastlineTest, PiecesJoinAndCloseOnTheSeaSide) {
  // A shore across the middle running west to east: land on the left (north), sea south.
  std::vector<geo::CoastlineWay> ways = {
      {2, 3, {{5, 5}, {10, 5}}},
      {1, 2, {{0, 5}, {5, 5}}},
  };
  auto joined = geo::joinCoastlines(ways);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].firstNode, 1);
  EXPECT_EQ(joined[0].lastNode, 3);

  auto sea = geo::seaPolygons(joined, kBox);
  ASSERT_EQ(sea.size(), 1u);
  EXPECT_NEAR(area(sea[0].outer), 50, 1e-9);
  for (const auto& p : sea[0].outer) EXPECT_GE(p.y, 5);

  // The same shore drawn east to west has land south: the sea is the northern half.
  std::vector<geo::CoastlineWay> reversed = {{3, 1, {{10, 5}, {0, 5}}}};
  auto north = geo::seaPolygons(geo::joinCoastlines(reversed), kBox);
  ASSERT_EQ(north.size(), 1u);
  EXPECT_NEAR(area(north[0].outer), 50, 1e-9);
  for (const auto& p : north[0].outer) EXPECT_LE(p.y, 5);
}

TEST(CoastlineTest, IslandBecomesAHoleAndNoCoastMeansNoSea) {
  // An island: land on the left means counter-clockwise on a north-up map.
  std::vector<geo::CoastlineWay> island = {{7, 7, {{4, 4}, {4, 6}, {6, 6}, {6, 4}, {4, 4}}}};
  auto sea = geo::seaPolygons(geo::joinCoastlines(island), kBox);
  ASSERT_EQ(sea.size(), 1u);
  EXPECT_NEAR(area(sea[0].outer), 100, 1e-9);
  ASSERT_EQ(sea[0].inners.size(), 1u);
  EXPECT_TRUE(geo::seaPolygons({}, kBox).empty());
}
