/*
 * Checks that parsing a style sheet rejects each wrongly typed member or over-deep expression with
 * an error naming it, reads well-typed members into the sheet, and that evaluating malformed or
 * deeply nested expressions gives null rather than throwing. nestedFilter and styleWithLayer build
 * the text, so each case changes one member of an otherwise valid layer. The depth cases sit
 * around a 64-level limit: 40 is accepted, 70 fails naming the limit, and 50000 must still come
 * back as an ordinary error.
 */
#include "kits/map/style_sheet.h"

#include <gtest/gtest.h>

#include <string>

using mapkit::Json;

namespace {

// A filter of `depth` nested negations around a comparison.
std::string nestedFilter(int depth) {
  std::string filter;
  // For depth 2 the result is ["!", ["!", ["==", "class", "park"]]]: one opening per level here,
  // one closing bracket per level below.
  for (int i = 0; i < depth; ++i) filter += R"(["!", )";
  filter += R"(["==", "class", "park"])";
  for (int i = 0; i < depth; ++i) filter += "]";
  return filter;
}

// The layer already has a valid id, type and source-layer, so only the given members can be at
// fault; they must be non-empty and carry no leading comma, since ", " is already written before
// them.
std::string styleWithLayer(const std::string& layerMembers) {
  return R"({"version": 8, "layers": [{"id": "parks", "type": "fill", "source-layer": "landuse", )" +
         layerMembers + "}]}";
}

}  // namespace

TEST(StyleSheetParse, WronglyTypedOrTooDeepMembersAreErrorsNamingThem) {
  struct Case {
    std::string text;
    // Matched as a substring of the error, not the whole message.
    const char* expected;  // part of the error
  };
  const Case cases[] = {
      {R"({"version": 8, "layers": [{"id": "w", "type": "fill", "source-layer": 5}]})", "'source-layer'"},
      {R"({"version": 8, "name": 7, "layers": []})", "'name'"},
      {styleWithLayer(R"("minzoom": "3")"), "'minzoom'"},
      {styleWithLayer(R"("maxzoom": true)"), "'maxzoom'"},
      {styleWithLayer(R"("paint": ["fill-color", "#fff"])"), "'paint'"},
      {styleWithLayer(R"("layout": "none")"), "'layout'"},
      {R"({"layers": [], "imports": [{"id": "basemap", "config": 5}]})", "'config'"},
      {R"({"layers": [{"id": 5, "type": "fill"}]})", "layer 1 has no id or type"},
      {styleWithLayer(R"("paint": {"fill-opacity": ["interpolate", ["linear"], ["zoom"], 0, )"
                      R"(["interpolate", ["linear"], ["zoom"], "a", 1, 5, 2], 10, 3]})"),
       "'fill-opacity': 'interpolate' has a stop that is not a number"},
      {styleWithLayer(R"("filter": )" + nestedFilter(70)), "deeper than 64 levels"},
      {styleWithLayer(R"("filter": )" + nestedFilter(50000)), "nests deeper than"},
  };
  for (const Case& c : cases) {
    // Trimmed to 160 characters because the 50000-deep filter text is very long.
    SCOPED_TRACE(c.text.substr(0, 160));
    std::string error;
    std::optional<mapkit::StyleSheet> sheet;
    // Failure must come back as an empty optional plus the error text, never as an exception.
    EXPECT_NO_THROW(sheet = mapkit::parseStyleSheet(c.text, error));
    EXPECT_FALSE(sheet);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// The 40-deep filter stays under the 64-level limit, so a filter that deep is accepted along with
// every other member.
TEST(StyleSheetParse, WellTypedMembersAreRead) {
  std::string error;
  const auto sheet = mapkit::parseStyleSheet(
      R"({"name": "Parks", "imports": [{"id": "basemap", "config": {"show3dObjects": true}}],
          "layers": [{"id": "parks", "type": "fill", "source-layer": "landuse", "minzoom": 3, "maxzoom": 18,
                      "filter": )" +
          nestedFilter(40) + R"(, "paint": {"fill-color": "#00ff00"}}]})",
      error);
  ASSERT_TRUE(sheet) << error;
  EXPECT_EQ(sheet->name, "Parks");
  ASSERT_EQ(sheet->layers.size(), 1u);
  EXPECT_EQ(sheet->layers[0].sourceLayer, mapkit::SourceLayer::landuse);
  EXPECT_EQ(sheet->layers[0].minZoom, 3);
  EXPECT_EQ(sheet->layers[0].maxZoom, 18);
  // Import configuration is kept as raw JSON, keyed by the import's id.
  EXPECT_EQ(sheet->imports.at("basemap"), Json({{"show3dObjects", true}}));
}

TEST(ExpressionEvaluation, UnexpectedValueTypesAndDeepNestingGiveNullNotAThrow) {
  const Json feature = {{"class", "park"}};
  const char* expressions[] = {
      R"(["interpolate", ["linear"], ["zoom"], 0, 1, "x", 2])",
      R"(["interpolate", ["linear"], ["zoom"], "0", 1, 10, 2])",
      R"(["interpolate", ["linear"], ["zoom"], 0, ["interpolate", ["linear"], ["zoom"], "a", 1, 5, 2], 10, 3])",
  };
  for (const char* text : expressions) {
    SCOPED_TRACE(text);
    const Json e = Json::parse(text);
    EXPECT_FALSE(mapkit::isValidExpression(e));
    // Zooms below, at, between and past the stops, so every branch of interpolation reads the bad
    // stop.
    for (double zoom : {-1.0, 0.0, 5.0, 20.0}) EXPECT_NO_THROW(mapkit::evaluate(e, {&feature, zoom}));
    // Below the first stop every one of them reads its non-numeric stop.
    EXPECT_TRUE(mapkit::evaluate(e, {&feature, 0}).is_null());
  }
  // Built in code (callers may skip the check): evaluation stops at the depth limit.
  Json deep = Json::parse(R"(["==", "class", "park"])");
  // Wrapping in code skips the text parser's depth check, so only the evaluator's own limit stands
  // between it and 50000 levels.
  for (int i = 0; i < 50000; ++i) deep = Json::array({"!", std::move(deep)});
  EXPECT_NE(mapkit::expressionProblem(deep).find("deeper than 64"), std::string::npos);
  EXPECT_TRUE(mapkit::evaluate(deep, {&feature, 0}).is_null());
  // A filter that cannot be evaluated does not pass.
  EXPECT_FALSE(mapkit::passesFilter(deep, {&feature, 0}));
}
