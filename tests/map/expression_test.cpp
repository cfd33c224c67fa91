/*
 * Checks mapkit::evaluate, passesFilter, isValidExpression and parseStyleColor on JSON style
 * expressions. The cases use one fixed feature and a zoom that each case may set. Each case is
 * parsed from text, evaluated against the feature and zoom, and compared with its expected result.
 * Unknown operators evaluate to null, and a plain array evaluates to itself.
 */
#include "kits/map/expression.h"

#include <gtest/gtest.h>

#include "kits/map/style_sheet.h"

using mapkit::Json;

TEST(ExpressionTest, FiltersAndValues) {
  const Json feature = {{"class", "primary"}, {"waypointCompleted", true}, {"lanes", 3}};
  struct Case {
    const char* expression;
    Json expected;
    // The zoom for cases that omit one; only the step and interpolate cases read it.
    double zoom = 14;
  };
  // step gives 1 below 15, 4 from 15 and 9 from 17, so zooms 14, 16 and 17 give 1, 4 and 9. Linear
  // interpolate runs from (10, 2) to (20, 12), giving 7 at zoom 15 and holding 2 at zoom 5, below
  // the first stop.
  const Case cases[] = {
      {R"(["get", "class"])", "primary"},
      {R"(["get", "missing"])", nullptr},
      {R"(["has", "lanes"])", true},
      {R"(["==", "class", "primary"])", true},  // legacy form: a property name first
      {R"(["==", ["get", "class"], "primary"])", true},
      {R"(["!=", ["get", "waypointCompleted"], true])", false},
      {R"(["!=", ["get", "missing"], true])", true},
      {R"(["in", "class", "motorway", "primary"])", true},
      {R"(["!in", "class", "motorway", "primary"])", false},
      {R"(["in", ["get", "class"], ["literal", ["residential", "service"]]])", false},
      {R"([">=", ["get", "lanes"], 2])", true},
      {R"(["all", ["has", "lanes"], ["==", "class", "primary"]])", true},
      {R"(["any", ["==", "class", "service"], ["<", ["get", "lanes"], 2]])", false},
      {R"(["!", ["==", "class", "service"]])", true},
      {R"(["step", ["zoom"], 1, 15, 4, 17, 9])", 1},
      {R"(["step", ["zoom"], 1, 15, 4, 17, 9])", 4, 16},
      {R"(["step", ["zoom"], 1, 15, 4, 17, 9])", 9, 17},
      {R"(["interpolate", ["linear"], ["zoom"], 10, 2, 20, 12])", 7, 15},
      {R"(["interpolate", ["linear"], ["zoom"], 10, 2, 20, 12])", 2, 5},
      {R"(["frobnicate", 1])", nullptr},
      {R"([1, 2])", Json::array({1, 2})},
  };
  for (const auto& c : cases) {
    const Json e = Json::parse(c.expression);
    const Json got = mapkit::evaluate(e, {&feature, c.zoom});
    // Numbers are compared as doubles, so an integer result and an equal floating result both
    // pass.
    if (c.expected.is_number()) {
      ASSERT_TRUE(got.is_number()) << c.expression;
      EXPECT_DOUBLE_EQ(got.get<double>(), c.expected.get<double>()) << c.expression;
    } else {
      EXPECT_EQ(got, c.expected) << c.expression;
    }
  }
  // A null filter passes every feature. A filter passes only when it evaluates to true, so a
  // string result fails.
  EXPECT_TRUE(mapkit::passesFilter(nullptr, {&feature, 0}));
  EXPECT_FALSE(mapkit::passesFilter(Json::parse(R"(["get", "class"])"), {&feature, 0})) << "only true passes";
  // Validation looks inside nested expressions and rejects a non-numeric step stop. Colour strings
  // are still accepted as interpolate outputs.
  EXPECT_FALSE(mapkit::isValidExpression(Json::parse(R"(["all", ["frobnicate"]])")));
  EXPECT_FALSE(mapkit::isValidExpression(Json::parse(R"(["step", ["zoom"], 1, "x", 2])")));
  EXPECT_TRUE(mapkit::isValidExpression(
      Json::parse(R"(["interpolate", ["linear"], ["zoom"], 1, "#000000", 2, "#ffffff"])")));
}

TEST(ExpressionTest, ColoursAndInterpolatedColours) {
  EXPECT_EQ(mapkit::parseStyleColor("#ff0000"), ui::Color::rgba(1, 0, 0));
  EXPECT_EQ(mapkit::parseStyleColor("#0f0"), ui::Color::rgba(0, 1, 0));
  // Eight hex digits carry alpha, so the last pair 80 gives 128/255.
  EXPECT_EQ(mapkit::parseStyleColor("#00000080")->alpha, 128.0 / 255);
  EXPECT_EQ(mapkit::parseStyleColor("rgba(255, 0, 0, 0.5)"), ui::Color::rgba(1, 0, 0, 0.5));
  // Both bad hex digits and colour names yield no colour.
  EXPECT_FALSE(mapkit::parseStyleColor("#zzzzzz"));
  EXPECT_FALSE(mapkit::parseStyleColor("red"));
  // Zoom 5 is halfway from 0 to 10, so each channel between black and white is 0.5. The evaluated
  // result is itself a colour that parseStyleColor reads.
  const Json mid = mapkit::evaluate(
      Json::parse(R"(["interpolate", ["linear"], ["zoom"], 0, "#000000", 10, "#ffffff"])"), {nullptr, 5});
  const auto c = mapkit::parseStyleColor(mid);
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->red, 0.5, 1e-6);
  EXPECT_NEAR(c->blue, 0.5, 1e-6);
}
