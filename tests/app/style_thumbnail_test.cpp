// The thumbnail stands for a style: its artwork covering the whole frame, or a gradient of the
// theme's colours with the initial when the artwork is missing.

#include "app/Styles/style_thumbnail.h"

#include <gtest/gtest.h>

#include "app/Styles/style_catalogue.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/text.h"
#include "platform/ui/renderer.h"

namespace vendrosk {
namespace {

// Fixture whose TearDown clears the bundle's image overrides, so the absent and present marks set
// in one test do not carry into the next.
class StyleThumbnailTest : public ::testing::Test {
 protected:
  void TearDown() override { foundation::Bundle::main().resetOverrides(); }
};

// Compares only red, green and blue and ignores alpha. Each channel must be within 3/255 (about
// 0.0118), which is under three 8-bit steps, because rendering and gradient sampling rarely give
// exact values.
bool near(ui::Color a, ui::Color b) {
  const double tolerance = 3.0 / 255;
  return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
         std::abs(a.blue - b.blue) < tolerance;
}

TEST_F(StyleThumbnailTest, WithoutArtworkEveryStyleShowsItsGradientAndInitial) {
  for (const auto& style : allStyles()) {
    // The mark is set before the thumbnail is built. Each style's mark stays for the rest of the
    // loop and is cleared only in TearDown.
    foundation::Bundle::main().markImageAbsent(style.assetName);
    StyleThumbnail thumbnail(style);
    thumbnail.setFrame(ui::Rect::make(0, 0, 72, 72));
    ASSERT_EQ(thumbnail.artworkView(), nullptr) << style.name;
    ASSERT_NE(thumbnail.placeholderInitial(), nullptr) << style.name;
    EXPECT_EQ(thumbnail.placeholderInitial()->text(), foundation::firstCharacterUppercased(style.name));
    EXPECT_EQ(thumbnail.placeholderInitial()->textColor(), style.theme.uiOnAccentColor) << style.name;

    // Top-leading corner in the background colour, bottom-trailing in the accent.
    const auto pixels = ui::renderToPixels(thumbnail, 1);
    // Rendering at scale 1 turns the 72-point frame into 72 pixels, so index 71 is the last column
    // and row.
    EXPECT_TRUE(near(pixels.pixel(0, 0), style.theme.uiBackgroundColor)) << style.name;
    EXPECT_TRUE(near(pixels.pixel(71, 71), style.theme.uiAccentColor)) << style.name;
  }
}

TEST_F(StyleThumbnailTest, InitialsOfTheCatalogueNames) {
  const auto& styles = allStyles();
  // Every style is marked absent because the "8-bit" entry's index is only found at run time.
  for (const auto& style : styles) foundation::Bundle::main().markImageAbsent(style.assetName);
  // The thumbnail gets no frame here, so the initial must exist before any layout. Entry 0's name
  // is expected to start with W, and "8-bit" shows that a leading digit passes through uppercasing
  // unchanged.
  EXPECT_EQ(StyleThumbnail(styles.at(0)).placeholderInitial()->text(), "W");
  const auto eightBit =
      std::find_if(styles.begin(), styles.end(), [](const auto& s) { return s.name == "8-bit"; });
  ASSERT_NE(eightBit, styles.end());
  EXPECT_EQ(StyleThumbnail(*eightBit).placeholderInitial()->text(), "8");
}

TEST_F(StyleThumbnailTest, ArtworkCoversAnyFrameWithoutLetterboxing) {
  const auto& style = allStyles().at(0);
  foundation::Bundle::main().markImagePresent(style.assetName);
  // A square, a wide and a tall frame. Aspect fill has to cover each one, cropping the artwork
  // instead of leaving bars.
  for (const auto size : {ui::Size{72, 72}, ui::Size{300, 120}, ui::Size{90, 260}}) {
    StyleThumbnail thumbnail(style);
    thumbnail.setFrame(ui::Rect::make(0, 0, size.width, size.height));
    ASSERT_NE(thumbnail.artworkView(), nullptr);
    EXPECT_EQ(thumbnail.placeholderInitial(), nullptr);
    EXPECT_EQ(thumbnail.artworkView()->contentMode(), ui::ContentMode::scaleAspectFill);
    // Every corner is drawn: nothing left transparent at the edges.
    const auto pixels = ui::renderToPixels(thumbnail, 1);
    // The corners are taken from the rendered image's own size, not the frame, so the last valid
    // index on each axis is used.
    const int w = pixels.width() - 1, h = pixels.height() - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}})
      EXPECT_GT(pixels.pixel(x, y).alpha, 0.99)
          << size.width << "x" << size.height << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace vendrosk
