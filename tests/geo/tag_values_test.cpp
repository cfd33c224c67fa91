/*
 * Table-driven tests of the tag value parsers for maximum speed, length, count, turn lanes and
 * ferry duration, each checking which inputs give a value and which give none.
 */
#include "kits/geo/tag_values.h"

#include <gtest/gtest.h>

TEST(TagValuesTest, MaxSpeed) {
  struct Case {
    const char* text;
    std::optional<double> kmh;
  };
  // Miles per hour convert at 1.609344, so "30 mph" is about 48.28 km/h; with "50;30" the first
  // value is used, and country codes such as "FR:urban" map to fixed speeds.
  const Case cases[] = {
      {"50", 50.0},
      {"50 km/h", 50.0},
      {"30 mph", 30 * 1.609344},
      {"50;30", 50.0},
      {"walk", 6.0},
      {"FR:urban", 50.0},
      {"DE:motorway", 130.0},
      {"GB:zone20", 20.0},
      {"DE:zone:30", 30.0},
      {"none", std::nullopt},
      {"signals", std::nullopt},
      {"0", std::nullopt},
      {"fast", std::nullopt},
      {"50 furlongs", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = geo::parseMaxSpeedKmh(c.text);
    // Presence is compared first, so the nullopt cases are never dereferenced below.
    ASSERT_EQ(got.has_value(), c.kmh.has_value()) << c.text;
    if (got) {
      EXPECT_NEAR(*got, *c.kmh, 1e-9) << c.text;
    }
  }
}

TEST(TagValuesTest, HeightAndLevels) {
  EXPECT_EQ(geo::parseLengthMetres("12"), 12.0);
  EXPECT_EQ(geo::parseLengthMetres("12.5 m"), 12.5);
  EXPECT_EQ(geo::parseLengthMetres("12m"), 12.0);
  EXPECT_NEAR(*geo::parseLengthMetres("10 ft"), 3.048, 1e-9);
  EXPECT_FALSE(geo::parseLengthMetres("tall"));
  EXPECT_FALSE(geo::parseLengthMetres("-3"));
  EXPECT_EQ(geo::parseCount("4"), 4);
  // A fractional count is cut to its whole part, while a list such as "4;5" is refused.
  EXPECT_EQ(geo::parseCount("3.5"), 3);
  EXPECT_FALSE(geo::parseCount("4;5"));
  EXPECT_FALSE(geo::parseCount("many"));
}

TEST(TagValuesTest, TurnLanes) {
  using enum geo::LaneTurn;
  struct Case {
    const char* text;
    geo::TurnLanes lanes;
  };
  // Empty lanes and "none" read as through and spaces are trimmed, but one unknown value or wrong
  // case empties the whole result.
  const Case cases[] = {
      {"left|through;right|right", {{left}, {through, right}, {right}}},
      {"through", {{through}}},
      {"none|none|right", {{through}, {through}, {right}}},
      {"left||", {{left}, {through}, {through}}},
      {" slight_left ; left | merge_to_right ", {{slightLeft, left}, {mergeToRight}}},
      {"sharp_right|reverse|sharp_left|merge_to_left|slight_right",
       {{sharpRight}, {reverse}, {sharpLeft}, {mergeToLeft}, {slightRight}}},
      {"left|straight", {}},
      {"Left", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(geo::parseTurnLanes(c.text), c.lanes) << c.text;
}

TEST(TagValuesTest, FerryDuration) {
  struct Case {
    const char* text;
    std::optional<double> seconds;
  };
  // A bare number counts minutes, so "90" is 5400 seconds and "1.5" is 90; "01:02:03" is
  // 3600+120+3 = 3723.
  const Case cases[] = {
      {"00:45", 45 * 60.0},   {"1:30", 90 * 60.0},  {"01:02:03", 3723.0},   {"90", 90 * 60.0},
      {"1.5", 90.0},          {"", std::nullopt},   {"soon", std::nullopt}, {"1:2:3:4", std::nullopt},
      {"1:xx", std::nullopt}, {"-5", std::nullopt}, {"PT1H", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = geo::parseDurationSeconds(c.text);
    ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.text;
    if (got) {
      EXPECT_NEAR(*got, *c.seconds, 1e-9) << c.text;
    }
  }
}
