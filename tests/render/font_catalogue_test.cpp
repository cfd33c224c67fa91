/*
 * parseFontCatalogue turns JSON text into a FontCatalogue holding font files, system families by
 * design, and named faces with family, weight and condensed flag. On any bad input it returns an
 * empty optional and writes a message naming the offending member, without throwing. The first
 * test reads the catalogue shipped in the source tree; the second feeds one wrongly typed or
 * malformed document at a time.
 */
#include "platform/render/font_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using ui::fonts::parseFontCatalogue;

TEST(FontCatalogueFile, TheShippedCatalogueReads) {
  // If the file does not open, the text stays empty and the parse failure's message is printed by
  // the assertion below.
  std::ifstream in(std::string(VENDROSK_SOURCE_DIR) + "/resources/fonts/catalogue.json");
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  const auto catalogue = parseFontCatalogue(text.str(), error);
  ASSERT_TRUE(catalogue) << error;
  // These counts and names are tied to the shipped catalogue and must change with it.
  EXPECT_EQ(catalogue->files.size(), 9u);
  EXPECT_EQ(catalogue->systemFamilies.at(ui::FontDesign::monospaced), "DejaVu Sans Mono");
  const auto& impact = catalogue->faces.at("Impact");
  EXPECT_EQ(impact.weight, ui::FontWeight::bold);
  EXPECT_TRUE(impact.condensed);
  EXPECT_EQ(impact.family, "DejaVu Sans");
}

TEST(FontCatalogueFile, WronglyTypedMembersAreErrorsNamingThem) {
  // Each case pairs a bad document with the fragment its error must contain, down to the font and
  // member names.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"fonts": {"Impact": {"family": "DejaVu Sans", "weight": 700}}})", "font 'Impact' member 'weight'"},
      {R"({"fonts": {"Impact": {"weight": "extra-bold"}}})", "font 'Impact' member 'weight'"},
      {R"({"fonts": {"Impact": {"family": ["DejaVu Sans"]}}})", "font 'Impact' member 'family'"},
      {R"({"fonts": {"Impact": {"condensed": "yes"}}})", "font 'Impact' member 'condensed'"},
      {R"({"fonts": {"Impact": {"file": null}}})", "font 'Impact' member 'file'"},
      {R"({"fonts": {"Impact": "DejaVu Sans"}})", "font 'Impact' must be an object"},
      {R"({"fonts": []})", "member 'fonts'"},
      {R"({"files": ["/a.ttf", 3]})", "member 'files'"},
      {R"({"files": "/a.ttf"})", "member 'files'"},
      {R"({"system": {"standard": 12}})", "'system' member 'standard'"},
      {R"({"system": "DejaVu Sans"})", "member 'system'"},
      {R"([1, 2])", "not a JSON object"},
      {R"({"fonts": {)", "not a JSON object"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    std::optional<ui::fonts::FontCatalogue> catalogue;
    // Even truncated JSON must be reported through the error string, not by an exception.
    EXPECT_NO_THROW(catalogue = parseFontCatalogue(text, error));
    EXPECT_FALSE(catalogue);
    // The fragment only has to appear somewhere in the message, so extra context around it is
    // allowed.
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

}  // namespace
