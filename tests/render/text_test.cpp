/*
 * Tests text measurement and drawing: pinned sizes, repeatable results, growth with size, length
 * and weight, wrapping to a width with a line limit, empty text, shrinking a font size to fit a
 * width, and emoji drawn in colour in every font. Sizes are compared with exact double equality
 * unless a tolerance is given, so any rounding change in measureText shows up as a failure.
 */
#include "platform/render/text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/font.h"
#include "platform/render/graphics_context.h"
#include "platform/render/pixel_buffer.h"

namespace {

// Long enough that a 120-point width wraps it onto four or more lines at 15 points, as checked
// further down.
const std::string kSentence = "The quick brown fox jumps over the lazy dog near the river bank";

// The expected sizes are whole numbers because EXPECT_EQ compares the doubles exactly, with no
// tolerance.
TEST(MeasureText, KnownSizesAreStable) {
  // Pinned values: a change here means layouts differ between machines or builds.
  struct Case {
    const char* text;
    ui::Font font;
    double width, height;
  };
  const Case cases[] = {
      {"Hello", ui::Font::system(17), 44, 20},
      {"Start", ui::Font::boldSystem(18), 52, 21},
      {"QUEST", *ui::Font::named("Impact", 18), 61, 21},
  };
  for (const auto& c : cases) {
    // Labels any failure inside the loop with the case's text, since the three cases share one set
    // of assertions.
    SCOPED_TRACE(c.text);
    const auto size = ui::measureText(c.text, c.font);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

// Measures the same text four times and requires each result to compare equal to the first as a
// whole size, not just close.
TEST(MeasureText, RepeatsExactly) {
  const auto font = *ui::Font::named("Georgia-Bold", 16);
  const auto first = ui::measureText(kSentence, font, 120, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ui::measureText(kSentence, font, 120, 0), first);
}

// Each step must be strictly wider than the last; previous starts at 0, so the first width must
// also be above zero.
TEST(MeasureText, GrowsWithSizeLengthAndWeight) {
  double previous = 0;
  for (double size : {8.0, 11.0, 13.0, 17.0, 24.0, 40.0}) {
    double width = ui::measureText("Western", ui::Font::system(size)).width;
    EXPECT_GT(width, previous) << size;
    previous = width;
  }
  previous = 0;
  for (const char* text : {"W", "We", "West", "Western", "Western Trail"}) {
    double width = ui::measureText(text, ui::Font::system(15)).width;
    EXPECT_GT(width, previous) << text;
    previous = width;
  }
  EXPECT_GT(ui::measureText("Western", ui::Font::boldSystem(15)).width,
            ui::measureText("Western", ui::Font::system(15)).width);
  // A condensed bold face must come out narrower than the system bold at the same size.
  EXPECT_LT(ui::measureText("Western", *ui::Font::named("HelveticaNeue-CondensedBold", 15)).width,
            ui::measureText("Western", ui::Font::boldSystem(15)).width);
}

TEST(MeasureText, WrapsWithinAWidthAndHonoursTheLineLimit) {
  const auto font = ui::Font::system(15);
  const auto oneLine = ui::measureText(kSentence, font);
  const int lines = ui::lineCount(kSentence, font, 120);
  // A width of 0 gives one line however long the text is, so 0 means no wrapping.
  EXPECT_EQ(ui::lineCount(kSentence, font, 0), 1);
  EXPECT_GE(lines, 4);

  const auto wrapped = ui::measureText(kSentence, font, 120);
  EXPECT_LE(wrapped.width, 120);
  // Allows one point of slack per line: with 4 lines of height h, the wrapped height may lie
  // anywhere from 4h - 4 to 4h + 4.
  EXPECT_NEAR(wrapped.height, oneLine.height * lines, lines);

  const auto two = ui::measureText(kSentence, font, 120, 2);
  // A limit of two lines cuts the height to about two line heights, within 2 points, and the width
  // stays within 120.
  EXPECT_NEAR(two.height, oneLine.height * 2, 2);
  EXPECT_LE(two.width, 120);
  // A limit above the need changes nothing.
  EXPECT_EQ(ui::measureText(kSentence, font, 120, lines + 2), wrapped);
  // Explicit line breaks count as lines, and the limit applies across paragraphs.
  EXPECT_EQ(ui::lineCount("a\nb\nc", font, 0), 3);
  // Three short lines with no width limit, capped at two, measure as two line heights.
  EXPECT_NEAR(ui::measureText("a\nb\nc", font, 0, 2).height, oneLine.height * 2, 2);
}

// Empty text has zero width but keeps the height of one line, taken from a single character in the
// same font.
TEST(MeasureText, EmptyTextIsOneEmptyLine) {
  const auto size = ui::measureText("", ui::Font::system(17));
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, ui::measureText("x", ui::Font::system(17)).height);
}

// The last argument works as a minimum scale: 16 × 0.75 = 12, which is why 12 is the lower bound
// below and the result for a width far too small.
TEST(FittingFontSize, ShrinksLongTextToTheWidthButNotBelowTheMinimum) {
  const auto font = ui::Font::system(16, ui::FontWeight::semibold);
  const double natural = ui::measureText("Western Frontier", font).width;
  // One point more than the natural width already fits, so the size stays at 16.
  EXPECT_EQ(ui::fittingFontSize("Western Frontier", font, natural + 1, 0.75), 16);

  const double width = natural * 0.85;
  const double fitted = ui::fittingFontSize("Western Frontier", font, width, 0.75);
  EXPECT_LT(fitted, 16);
  EXPECT_GE(fitted, 12);
  // The shrunk size must really fit: text measured at that size is no wider than 85% of the
  // natural width.
  EXPECT_LE(ui::measureText("Western Frontier", font.withSize(fitted)).width, width);

  EXPECT_EQ(ui::fittingFontSize("Western Frontier", font, natural * 0.3, 0.75), 12);
  // Empty text keeps the original size even at width 0.
  EXPECT_EQ(ui::fittingFontSize("", font, 0, 0.75), 16);
}

}  // namespace

// Emoji and flags are drawn from the colour emoji face whatever font the text asks for: in
// colour, as the user typed them, never as empty boxes in the text's colour.
TEST(TextFallback, EmojiAndFlagsDrawInColourInEveryFont) {
  // Covers system fonts in several weights and designs alongside named faces, so colour emoji are
  // checked through each kind of font.
  const ui::Font fonts[] = {
      ui::Font::system(22),
      ui::Font::system(22, ui::FontWeight::heavy, ui::FontDesign::rounded),
      ui::Font::system(22, ui::FontWeight::regular, ui::FontDesign::monospaced),
      *ui::Font::named("AmericanTypewriter-Bold", 22),
      *ui::Font::named("Impact", 22),
      *ui::Font::named("Menlo-Bold", 22),
      *ui::Font::named("Georgia-Bold", 22),
      *ui::Font::named("HelveticaNeue-CondensedBold", 22),
  };
  const char* texts[] = {"\U0001F1F2\U0001F1E8", "\U0001F600", "\U0001F3F0", "\U0001F697"};  // MC, 😀, 🏰, 🚗
  for (const auto& font : fonts) {
    for (const char* text : texts) {
      SCOPED_TRACE(font.name + " / " + text);
      // 60 × 40 gives 2400 pixels to scan for colour.
      ui::PixelBuffer pixels(60, 40);
      {
        // The braces end the context before the pixels are read back below.
        ui::GraphicsContext context(pixels, 1);
        context.fillRect(ui::Rect::make(0, 0, 60, 40), ui::Color::black());
        context.drawText(text, font, ui::Color::white(), ui::Point{4, 4});
      }
      // Text drawn in white on black is grey wherever it is not a coloured glyph.
      int coloured = 0;
      for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
          const ui::Color c = pixels.pixel(x, y);
          // Spread is the gap between the largest and smallest channel: grey, including white and
          // black, has a spread of 0, while (1.0, 0.2, 0.1) has 0.9.
          const double spread = std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue});
          // A pixel counts as coloured only when its channels differ by more than 0.25.
          if (spread > 0.25) ++coloured;
        }
      // Needs more than 40 of the 2400 pixels to be coloured, so a glyph drawn in the text's white
      // alone fails.
      EXPECT_GT(coloured, 40);
    }
  }
}
