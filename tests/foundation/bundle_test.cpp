/*
 * Tests the shared Bundle::main() against a resource folder made in SetUp and named through an
 * environment variable. The checks cover image lookup order, PNG before SVG, and rejection of
 * path-like names. They also check test-only presence overrides, the source-tree fallback for the
 * resource root, and replaceable info values. TearDown clears the variable and the overrides,
 * because every test uses the same Bundle.
 */
#include "platform/foundation/bundle.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/foundation/temporary_folder.h"

namespace foundation {
namespace {

// Points the bundle at a resource folder of the test's own making.
class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // both.png and both.svg share a name so the PNG-before-SVG order can be checked.
    std::filesystem::create_directories(resources / "images");
    std::ofstream(resources / "images" / "western.png") << "png";
    std::ofstream(resources / "images" / "puck.svg") << "<svg/>";
    std::ofstream(resources / "images" / "both.png") << "png";
    std::ofstream(resources / "images" / "both.svg") << "<svg/>";
    ::setenv("VENDROSK_RESOURCES", resources.path().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("VENDROSK_RESOURCES");
    Bundle::main().resetOverrides();
  }
  TemporaryFolder resources;
  // The same Bundle::main() object that TearDown resets.
  Bundle& bundle = Bundle::main();
};

TEST_F(BundleTest, ImagesAreFoundAsPngThenSvgAndMissingIsANormalAnswer) {
  EXPECT_EQ(bundle.imagePath("western"), resources / "images" / "western.png");
  EXPECT_EQ(bundle.imagePath("puck"), resources / "images" / "puck.svg");
  EXPECT_EQ(bundle.imagePath("both"), resources / "images" / "both.png");
  // Empty, relative-path, parent-path and dot-prefixed names must all give nullopt rather than
  // reach a file.
  for (const char* missing : {"style_3", "", "../images/western", "images/western", ".hidden"})
    EXPECT_EQ(bundle.imagePath(missing), std::nullopt) << missing;
}

TEST_F(BundleTest, TestsCanMarkAnyImageAbsentOrPresent) {
  bundle.markImageAbsent("western");
  bundle.markImagePresent("style_3");
  EXPECT_FALSE(bundle.hasImage("western"));
  // An image marked present without a shipped file still resolves to a real placeholder file.
  const auto placeholder = bundle.imagePath("style_3");
  ASSERT_TRUE(placeholder);
  EXPECT_TRUE(std::filesystem::is_regular_file(*placeholder));
  // Marking a shipped image present does not replace its actual path.
  bundle.markImagePresent("puck");  // a shipped file stays the answer
  EXPECT_EQ(bundle.imagePath("puck"), resources / "images" / "puck.svg");
  bundle.resetOverrides();
  EXPECT_TRUE(bundle.hasImage("western"));
  EXPECT_FALSE(bundle.hasImage("style_3"));
}

TEST_F(BundleTest, TheResourceRootComesFromTheEnvironmentElseTheSourceTree) {
  EXPECT_EQ(bundle.resourceRoot(), resources.path());
  EXPECT_EQ(bundle.resourcePath("strings/en.json"), resources / "strings/en.json");
  ::unsetenv("VENDROSK_RESOURCES");
  // With the variable gone, the root falls back to the resources folder under the source
  // directory.
  EXPECT_EQ(bundle.resourceRoot(), std::filesystem::path(VENDROSK_SOURCE_DIR) / "resources");
}

TEST_F(BundleTest, InfoValuesAreUntypedAndReplaceable) {
  EXPECT_EQ(bundle.infoValue("CFBundleDisplayName"), InfoValue(std::string("Vendrosk")));
  EXPECT_EQ(bundle.infoValue("CFBundleName"), InfoValue(std::string("Vendrosk")));
  EXPECT_EQ(bundle.infoValue("NoSuchKey"), std::nullopt);
  // An integer can replace a string value, and setting nullopt hides a value until resetOverrides
  // restores it.
  bundle.setInfoValue("CFBundleDisplayName", InfoValue(std::int64_t{7}));
  bundle.setInfoValue("CFBundleName", std::nullopt);
  EXPECT_EQ(bundle.infoValue("CFBundleDisplayName"), InfoValue(std::int64_t{7}));
  EXPECT_EQ(bundle.infoValue("CFBundleName"), std::nullopt);
  bundle.resetOverrides();
  EXPECT_EQ(bundle.infoValue("CFBundleName"), InfoValue(std::string("Vendrosk")));
}

}  // namespace
}  // namespace foundation
