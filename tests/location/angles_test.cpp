/*
 * Checks the location angle helpers: folding bearings into one turn, naming compass points, and
 * the signed turn between two bearings. Every helper reads a NaN or infinite input as bearing 0.
 */
#include "platform/location/angles.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(Angles, BearingsFoldIntoOneTurnAndThoseWithoutADirectionReadAsNorth) {
  // -1e-20 plus a full turn rounds to exactly 360 in doubles, so the range check on the next lines
  // requires it to come out as 0, inside [0, 360).
  const std::pair<double, double> cases[] = {
      {0, 0},    {359.9, 359.9}, {360, 0},      {720, 0},  {-30, 330},     {-360, 0},
      {-0.0, 0}, {-1e-20, 0},    {1080.5, 0.5}, {kNaN, 0}, {kInfinity, 0}, {-kInfinity, 0},
  };
  for (const auto& [bearing, expected] : cases) {
    const double folded = location::normalizedBearing(bearing);
    EXPECT_NEAR(folded, expected, 1e-9) << bearing;
    EXPECT_TRUE(folded >= 0 && folded < 360) << bearing;
  }
}

TEST(Angles, CompassPointsAroundTheCircleIncludingNegativeAndMissingBearings) {
  // Each point covers 45 degrees centred on its bearing, so 22.5 already reads NE. -22.6 folds to
  // 337.4 and stays NW, while -22.5 folds to 337.5 and is N.
  const std::pair<double, const char*> cases[] = {
      {0, "N"},      {22.49, "N"}, {22.5, "NE"},     {67.5, "E"},    {112.5, "SE"}, {157.5, "S"},
      {202.5, "SW"}, {247.5, "W"}, {292.5, "NW"},    {337.49, "NW"}, {337.5, "N"},  {359.9, "N"},
      {360, "N"},    {720, "N"},   {-30, "NW"},      {-90, "W"},     {-22.6, "NW"}, {-22.5, "N"},
      {-1e-20, "N"}, {kNaN, "N"},  {kInfinity, "N"},
  };
  for (const auto& [bearing, expected] : cases) {
    EXPECT_EQ(location::abbreviation(location::compassPoint(bearing)), expected) << bearing;
  }
  EXPECT_EQ(location::name(location::compassPoint(-30)), "northwest");
  EXPECT_EQ(location::name(location::compassPoint(135)), "southeast");
}

TEST(Angles, SignedTurnTakesTheShortWayRoundPositiveToTheRight) {
  struct Case {
    double from, to, turn;
  };
  // Turns fall in [-180, 180): an opposite bearing gives -180 from either side, and 270 to 89 is
  // -181 the direct way, so it becomes +179.
  const Case cases[] = {
      {0, 90, 90},    {90, 0, -90}, {350, 10, 20},    {10, 350, -20}, {0, 180, -180}, {180, 0, -180},
      {270, 89, 179}, {45, 45, 0},  {-170, 170, -20}, {720, 1, 1},    {kNaN, 90, 0},  {90, kInfinity, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(location::signedTurnDegrees(c.from, c.to), c.turn, 1e-9) << c.from << " to " << c.to;
}

}  // namespace
