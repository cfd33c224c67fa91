/*
 * Checks how fonts resolve to installed face files. Font::named accepts only catalogue names and
 * maps each to a specific file. System fonts choose a file by weight and design. A name marked
 * missing for testing stops resolving until it is restored. Font values compare equal exactly when
 * their face and size match. resolvedFile gives the path, and fileName trims it to its last
 * component.
 */
#include "platform/render/font.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/font_system.h"
#include "platform/render/text.h"

namespace {

// Only the file name is compared, so the test does not depend on where fonts are installed.
std::string fileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

TEST(FontCatalogue, ThemeFontNamesResolveToTheirInstalledFaces) {
  const std::pair<const char*, const char*> cases[] = {
      {"AmericanTypewriter-Bold", "NimbusMonoPS-Bold.otf"},
      {"Impact", "DejaVuSansCondensed-Bold.ttf"},
      {"Menlo-Bold", "DejaVuSansMono-Bold.ttf"},
      {"Georgia-Bold", "C059-Bold.otf"},
      {"HelveticaNeue-CondensedBold", "NimbusSansNarrow-Bold.otf"},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    auto font = ui::Font::named(name, 18);
    ASSERT_TRUE(font.has_value());
    // The font keeps the name it was asked for, not the name of the file it resolves to.
    EXPECT_EQ(font->name, name);
    EXPECT_EQ(font->size, 18);
    EXPECT_EQ(fileName(ui::fonts::resolvedFile(*font)), file);
  }
}

TEST(FontCatalogue, OtherNamesDoNotExist) {
  for (const char* name :
       {"Helvetica", "HelveticaNeue", "Arial", "impact", "Menlo", "", "System", "Zq9-Unknown"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ui::Font::named(name, 14).has_value());
  }
}

TEST(FontCatalogue, ANameMarkedMissingFallsBackUntilRestored) {
  // This marker is process-wide state, so the test resets it at the end to keep other tests
  // unaffected.
  ui::Font::setMissingForTesting("Impact", true);
  EXPECT_FALSE(ui::Font::named("Impact", 14).has_value());
  EXPECT_TRUE(ui::Font::named("Menlo-Bold", 14).has_value());
  ui::Font::setMissingForTesting("Impact", false);
  EXPECT_TRUE(ui::Font::named("Impact", 14).has_value());
}

TEST(SystemFont, WeightsAndDesignsPickTheirFaces) {
  // Medium resolves to the regular face, while semibold and heavy resolve to the bold one. The
  // rounded design falls back to the plain sans face.
  const std::pair<ui::Font, const char*> cases[] = {
      {ui::Font::system(17), "DejaVuSans.ttf"},
      {ui::Font::system(17, ui::FontWeight::medium), "DejaVuSans.ttf"},
      {ui::Font::system(17, ui::FontWeight::semibold), "DejaVuSans-Bold.ttf"},
      {ui::Font::boldSystem(17), "DejaVuSans-Bold.ttf"},
      {ui::Font::system(17, ui::FontWeight::heavy), "DejaVuSans-Bold.ttf"},
      {ui::Font::system(17, ui::FontWeight::bold, ui::FontDesign::monospaced), "DejaVuSansMono-Bold.ttf"},
      {ui::Font::system(17, ui::FontWeight::regular, ui::FontDesign::rounded), "DejaVuSans.ttf"},
  };
  for (const auto& [font, file] : cases) {
    SCOPED_TRACE(file);
    EXPECT_EQ(fileName(ui::fonts::resolvedFile(font)), file);
  }
  EXPECT_EQ(ui::Font::headline(), ui::Font::system(17, ui::FontWeight::semibold));
  EXPECT_EQ(ui::Font::subheadline(), ui::Font::system(15));
}

TEST(Font, ValuesCompareByFaceAndSize) {
  EXPECT_EQ(ui::Font::boldSystem(13), ui::Font::system(13, ui::FontWeight::bold));
  EXPECT_NE(ui::Font::boldSystem(13), ui::Font::boldSystem(14));
  EXPECT_EQ(ui::Font::boldSystem(13).withSize(14), ui::Font::boldSystem(14));
  // Impact resolves to the condensed bold file, so it differs from the bold system font even
  // though both are bold at the same size.
  EXPECT_NE(*ui::Font::named("Impact", 13), ui::Font::boldSystem(13));
}

}  // namespace
