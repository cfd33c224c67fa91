/*
 * Checks ui::Image and ui::PixelBuffer as pictures: PNG encoding and decoding with size, scale and
 * alpha kept, failure on unreadable input, lookup of named assets from a resource folder given by
 * the VENDROSK_RESOURCES environment variable, a bounded cache of decoded assets, and the built-in
 * symbols with their weights, tints and gradients. Pixel buffers are filled through
 * ui::GraphicsContext or as raw words, turned into PNG bytes, read back, and compared with
 * render_test::near or byte by byte. The named-asset tests share a fixture that undoes bundle
 * overrides and the environment variable after each test, so they may run in any order.
 */
#include "platform/render/image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/bundle.h"
#include "platform/render/graphics_context.h"
#include "render/pixel_probe.h"

namespace {

using render_test::near;

// Builds an 8 x 4 pixel buffer whose left half is opaque red and whose right half is blue at half
// opacity; wrapped at scale 2 it is a 4 x 2 point image, and pixels (1, 1) and (6, 2) each sample
// one half.
ui::PixelBuffer twoColourPixels() {
  ui::PixelBuffer pixels(8, 4);
  // Scale 1 makes the rectangles below measured in pixels, so each fill covers exactly one 4 x 4
  // half.
  ui::GraphicsContext gc(pixels, 1);
  gc.fillRect(ui::Rect::make(0, 0, 4, 4), ui::Color::rgba(1, 0, 0, 1));
  gc.fillRect(ui::Rect::make(4, 0, 4, 4), ui::Color::rgba(0, 0, 1, 0.5));
  return pixels;
}

TEST(ImagePng, RoundTripsPixelsSizeAndScale) {
  // 8 x 4 pixels at scale 2 must give a size of 4 x 2 points.
  auto original = ui::Image::fromPixels(twoColourPixels(), 2);
  ASSERT_TRUE(original);
  EXPECT_EQ(original->size(), (ui::Size{4, 2}));
  const auto bytes = original->pngData();
  ASSERT_GT(bytes.size(), 8u);
  // The second byte of every PNG signature is 'P', so this checks that the bytes are PNG data
  // rather than raw pixels.
  EXPECT_EQ(bytes[1], 'P');

  // The scale is passed to the decoder here, and pixels() is still indexed in device pixels, so
  // (6, 2) lies in the translucent half.
  auto decoded = ui::Image::fromPngData(bytes, 2);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->size(), (ui::Size{4, 2}));
  EXPECT_EQ(decoded->scale(), 2);
  EXPECT_TRUE(near(decoded->pixels().pixel(1, 1), ui::Color::rgba(1, 0, 0, 1)));
  // The translucent half may drift by 0.02 per channel, since alpha 0.5 falls between two 8-bit
  // levels.
  EXPECT_TRUE(near(decoded->pixels().pixel(6, 2), ui::Color::rgba(0, 0, 1, 0.5), 0.02));
}

// Every premultiplied value at a spread of opacities, written as raw words.
ui::PixelBuffer translucentRamp() {
  // Ten opacities, one per row, including the extremes 0 and 255 and the values on either side of
  // half.
  const std::uint32_t alphas[] = {0, 1, 2, 17, 64, 127, 128, 200, 254, 255};
  ui::PixelBuffer pixels(256, 10);
  for (int y = 0; y < 10; ++y) {
    const std::uint32_t a = alphas[y];
    for (std::uint32_t x = 0; x < 256; ++x) {
      // For a = 0 every channel must be 0, and x * a / 255 with x up to 255 is at most a; for
      // example, a = 128 and x = 200 give c = 100.
      const std::uint32_t c = a == 0 ? 0 : x * a / 255;  // never above alpha
      // The two lower channels, a - c and c / 2, also stay within a, so each word is a valid
      // premultiplied pixel; a = 128 and c = 100 give the channel values 128, 100, 28 and 50.
      const std::uint32_t word = a << 24 | c << 16 | (a - c) << 8 | (c / 2);
      // The row offset uses stride() rather than 256 * 4, so the write follows the buffer's own
      // row layout.
      std::memcpy(pixels.data() + y * pixels.stride() + x * 4, &word, 4);
    }
  }
  return pixels;
}

TEST(ImagePng, SemiTransparentPixelsRoundTripExactly) {
  const auto original = translucentRamp();
  const auto bytes = original.pngData();
  ASSERT_GT(bytes.size(), 26u);
  // Byte 25 of a PNG is the colour type field of the IHDR chunk that follows the 8-byte signature;
  // a buffer with translucent pixels must use type 6.
  EXPECT_EQ(bytes[25], 6) << "colour type: RGB with alpha";
  const auto decoded = ui::PixelBuffer::fromPng(bytes);
  ASSERT_EQ(decoded.width(), 256);
  ASSERT_EQ(decoded.height(), 10);
  // Rows are compared byte for byte, so every premultiplied value must survive the trip into the
  // file's form and back without a single level of rounding.
  for (int y = 0; y < 10; ++y)
    ASSERT_EQ(
        std::memcmp(decoded.data() + y * decoded.stride(), original.data() + y * original.stride(), 256 * 4),
        0)
        << "row " << y;
  // Stored with straight alpha: a half-covered pure red reads back as pure red.
  ui::PixelBuffer half(1, 1);
  // At scale 1 a 1 x 1 rectangle covers the single pixel fully with half-transparent red.
  ui::GraphicsContext(half, 1).fillRect(ui::Rect::make(0, 0, 1, 1), ui::Color::rgba(1, 0, 0, 0.5));
  EXPECT_TRUE(
      near(ui::PixelBuffer::fromPng(half.pngData()).pixel(0, 0), ui::Color::rgba(1, 0, 0, 0.5), 0.01));
}

TEST(ImagePng, OpaquePixelsAreWrittenWithoutAlpha) {
  ui::PixelBuffer pixels(3, 2);
  ui::GraphicsContext(pixels, 1).fillRect(ui::Rect::make(0, 0, 3, 2), ui::Color::rgba(0.2, 0.4, 0.6, 1));
  // Every pixel is opaque, so the encoder is expected to drop the alpha channel.
  const auto bytes = pixels.pngData();
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[25], 2) << "colour type: RGB";
  const auto decoded = ui::PixelBuffer::fromPng(bytes);
  // Only the first row of 3 pixels is compared as raw bytes; the last pixel is checked by colour,
  // within one percent.
  EXPECT_EQ(std::memcmp(decoded.data(), pixels.data(), 3 * 4), 0);
  EXPECT_TRUE(near(decoded.pixel(2, 1), ui::Color::rgba(0.2, 0.4, 0.6, 1), 0.01));
}

TEST(ImagePng, UnreadableInputGivesNoImage) {
  // Empty input, a short non-PNG string and the first half of a valid file must each yield no
  // image.
  EXPECT_FALSE(ui::Image::fromPngData({}));
  EXPECT_FALSE(ui::Image::fromPngData({'n', 'o', 't', ' ', 'p', 'n', 'g'}));
  auto truncated = twoColourPixels().pngData();
  truncated.resize(truncated.size() / 2);
  EXPECT_FALSE(ui::Image::fromPngData(truncated));
  // A missing file, an empty buffer as the source of an image, encoding an empty buffer, and
  // writing into a missing directory all report failure instead of producing something.
  EXPECT_FALSE(ui::Image::fromPngFile("/nonexistent/picture.png"));
  EXPECT_FALSE(ui::Image::fromPixels(ui::PixelBuffer(), 1));
  EXPECT_TRUE(ui::PixelBuffer().pngData().empty());
  EXPECT_FALSE(ui::PixelBuffer(2, 2).writePng("/nonexistent-dir/out.png"));
}

class NamedImages : public ::testing::Test {
 protected:
  // Undoes the bundle overrides and the resource folder after every test of this fixture, so a
  // test that fails part-way still leaves no override behind for the next one.
  void TearDown() override {
    foundation::Bundle::main().resetOverrides();
    unsetenv("VENDROSK_RESOURCES");
  }
};

TEST_F(NamedImages, MissingAssetsAreNull) {
  EXPECT_FALSE(ui::Image::named("no_such_asset_anywhere"));
  EXPECT_FALSE(ui::Image::named(""));
  // An override makes the name resolve without any file on disk and gives an image of positive
  // size; marking the name absent makes it missing again.
  foundation::Bundle::main().markImagePresent("test_present_asset");
  auto present = ui::Image::named("test_present_asset");
  ASSERT_TRUE(present);
  EXPECT_GT(present->size().width, 0);
  foundation::Bundle::main().markImageAbsent("test_present_asset");
  EXPECT_FALSE(ui::Image::named("test_present_asset"));
}

TEST_F(NamedImages, LoadsPngWithItsScaleAndSvgAsVectors) {
  // The resource folder needs an images subfolder, and the assets below are written there under
  // their name and extension.
  const auto root = std::filesystem::temp_directory_path() / "render-test-resources";
  std::filesystem::create_directories(root / "images");
  // The 8 x 4 pixel file must come back as 4 x 2 points at scale 2, matching the in-memory round
  // trip above.
  ASSERT_TRUE(twoColourPixels().writePng((root / "images" / "chip@2x.png").string()));
  std::ofstream(root / "images" / "badge.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
         "<rect width='20' height='10' fill='#00ff00'/></svg>";
  // The third argument 1 overwrites any value already in the environment.
  setenv("VENDROSK_RESOURCES", root.c_str(), 1);

  // "chip@2x" is the file; the bundle looks names up literally.
  auto chip = ui::Image::named("chip@2x");
  ASSERT_TRUE(chip);
  EXPECT_EQ(chip->scale(), 2);
  EXPECT_EQ(chip->size(), (ui::Size{4, 2}));
  // A picture from a PNG file draws in its own colours, not as a tint template.
  EXPECT_FALSE(chip->rendersAsTemplate());

  auto badge = ui::Image::named("badge");
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->size(), (ui::Size{20, 10}));
  // The SVG's width and height set the point size, and it is rasterised at a scale above one, so
  // pixel (5, 5) still lies inside the green rectangle.
  EXPECT_GT(badge->scale(), 1);
  EXPECT_TRUE(near(badge->pixels().pixel(5, 5), ui::Color::rgba(0, 1, 0, 1)));

  // With no width or height, the viewBox of 30 by 15 gives the size.
  std::ofstream(root / "images" / "boxed.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 15'><rect width='30' height='15'/></svg>";
  auto boxed = ui::Image::named("boxed");
  ASSERT_TRUE(boxed);
  EXPECT_EQ(boxed->size(), (ui::Size{30, 15}));

  // Unparsable files of either kind give null rather than an empty image.
  std::ofstream(root / "images" / "broken.png") << "garbage";
  std::ofstream(root / "images" / "broken_vector.svg") << "<svg";
  EXPECT_FALSE(ui::Image::named("broken_vector"));
  EXPECT_FALSE(ui::Image::named("broken"));
  std::filesystem::remove_all(root);
}

// Assets are shared while shown and a few recent ones are kept, but a long session that shows
// many large pictures one after another does not keep them all: the oldest unshown ones go.
TEST_F(NamedImages, AssetsNoLongerShownAreFreedBeyondABudgetWhileShownOnesStayShared) {
  // The process id keeps this folder apart from other runs of the test that share the temporary
  // directory.
  const auto root =
      std::filesystem::temp_directory_path() / ("render-test-budget-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "images");
  constexpr int kAssets = 12;  // 4 MB each decoded: three times any sensible budget
  // Each 1000 x 1000 pixel buffer takes 4 bytes a pixel, so the twelve pictures make about 48 MB
  // decoded.
  for (int i = 0; i < kAssets; ++i)
    ASSERT_TRUE(ui::PixelBuffer(1000, 1000)
                    .writePng((root / "images" / ("big" + std::to_string(i) + ".png")).string()));
  setenv("VENDROSK_RESOURCES", root.c_str(), 1);

  // big0 is held in shown for the whole test, as a picture on screen would be.
  const auto shown = ui::Image::named("big0");
  ASSERT_TRUE(shown);
  std::vector<std::weak_ptr<const ui::Image>> loaded;
  // Each later picture is held only during its own iteration; loaded keeps weak references so the
  // test can see which ones the cache let go.
  for (int i = 1; i < kAssets; ++i) {
    auto image = ui::Image::named("big" + std::to_string(i));
    ASSERT_TRUE(image);
    EXPECT_EQ(ui::Image::named("big" + std::to_string(i)), image) << "decoded once while in use";
    loaded.push_back(image);
  }
  // big1 is the oldest picture not held anywhere, and with ten more loaded after it the budget
  // must have freed it, while big11, the most recent, must still be cached.
  EXPECT_TRUE(loaded.front().expired()) << "the oldest unshown picture is freed";
  EXPECT_FALSE(loaded.back().expired()) << "the latest is kept for a quick return";
  EXPECT_EQ(ui::Image::named("big0"), shown) << "a picture still shown is shared, never decoded again";
  std::filesystem::remove_all(root);
}

TEST(Symbols, EveryNameTheAppUsesIsDrawn) {
  const char* names[] = {"map.fill",           "square.and.arrow.up.fill",
                         "bookmark.fill",      "mappin.and.ellipse",
                         "location.fill",      "scope",
                         "car.fill",           "chevron.up.chevron.down",
                         "mappin.circle.fill", "bookmark.slash.fill",
                         "xmark.circle.fill",  "checkmark.circle.fill",
                         "heart.fill",         "photo.fill",
                         "hand.tap.fill",      "hand.point.up.left.fill",
                         "paintbrush.fill",    "magnifyingglass"};
  // The placeholder for an unknown name is kept as PNG bytes, so each real symbol can be told
  // apart from a fallback.
  const auto placeholder = ui::Image::symbol("not.a.symbol", 24)->pngData();
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ui::Image::hasSymbol(name));
    auto symbol = ui::Image::symbol(name, 24, ui::FontWeight::bold);
    ASSERT_TRUE(symbol);
    EXPECT_TRUE(symbol->isSymbol());
    EXPECT_TRUE(symbol->rendersAsTemplate());
    EXPECT_EQ(symbol->size(), (ui::Size{24, 24}));
    // The symbol must have more opaque pixels than four full rows of the image, so it is a real
    // drawing and not just a dot.
    EXPECT_GT(render_test::opaqueCount(symbol->pixels()), symbol->pixels().width() * 4);
    // The regular weight is compared as well, so neither weight may fall back to the placeholder.
    EXPECT_NE(ui::Image::symbol(name, 24)->pngData(), placeholder);
  }
}

TEST(Symbols, UnknownNamesGetAVisiblePlaceholder) {
  // MAP.FILL shows that the lookup is case-sensitive.
  for (const char* name : {"", "no.such.symbol", "MAP.FILL"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ui::Image::hasSymbol(name));
    auto symbol = ui::Image::symbol(name, 13, ui::FontWeight::bold);
    ASSERT_TRUE(symbol);
    // Even at 13 points and for the empty name, the placeholder must visibly cover more than ten
    // pixels.
    EXPECT_GT(render_test::opaqueCount(symbol->pixels()), 10);
  }
}

TEST(Symbols, WeightThickensStrokesAndSizeScales) {
  auto regular = ui::Image::symbol("magnifyingglass", 20, ui::FontWeight::regular);
  auto heavy = ui::Image::symbol("magnifyingglass", 20, ui::FontWeight::heavy);
  EXPECT_GT(render_test::opaqueCount(heavy->pixels()), render_test::opaqueCount(regular->pixels()));
  EXPECT_EQ(ui::Image::symbol("scope", 13)->size(), (ui::Size{13, 13}));
  // A size of 0 is raised to a width of 1 rather than giving an empty image.
  EXPECT_EQ(ui::Image::symbol("scope", 0)->size().width, 1);
}

TEST(Symbols, DrawInTheTintColourUnlessRenderedAsOriginal) {
  auto symbol = ui::Image::symbol("bookmark.fill", 20);
  const auto tint = ui::Color::rgba(0.9, 0.2, 0.1, 1);
  ui::PixelBuffer canvas(40, 40);
  {
    // Scale 2 on the 40 x 40 pixel canvas makes the 20 x 20 point rectangle fill it, so pixel (20,
    // 10) is point (10, 5), inside the bookmark.
    ui::GraphicsContext gc(canvas, 2);
    gc.drawImage(*symbol, ui::Rect::make(0, 0, 20, 20), ui::ContentMode::scaleAspectFit, tint);
  }
  EXPECT_TRUE(near(canvas.pixel(20, 10), tint));

  ui::PixelBuffer original(40, 40);
  {
    ui::GraphicsContext gc(original, 2);
    // alwaysOriginal ignores the tint passed in, and the symbol's own colour is black.
    gc.drawImage(*symbol->withRenderingMode(ui::ImageRenderingMode::alwaysOriginal),
                 ui::Rect::make(0, 0, 20, 20), ui::ContentMode::scaleAspectFit, tint);
  }
  EXPECT_TRUE(near(original.pixel(20, 10), ui::Color::black()));
}

TEST(Symbols, CanBeFilledWithAGradient) {
  auto heart = ui::Image::symbol("heart.fill", 40);
  ui::PixelBuffer canvas(40, 40);
  {
    ui::GraphicsContext gc(canvas, 1);
    // The gradient runs left to right across the 40 pixels, so x = 10 leans red and x = 30 leans
    // blue.
    const ui::LinearGradient gradient{
        {{0, ui::Color::rgba(1, 0, 0)}, {1, ui::Color::rgba(0, 0, 1)}}, {0, 0}, {40, 0}};
    gc.drawImage(*heart, ui::Rect::make(0, 0, 40, 40), ui::ContentMode::scaleAspectFit, gradient);
  }
  const auto left = canvas.pixel(10, 15), right = canvas.pixel(30, 15);
  EXPECT_GT(left.alpha, 0.9);
  EXPECT_GT(left.red, left.blue);
  EXPECT_GT(right.blue, right.red);
  EXPECT_EQ(canvas.pixel(20, 38).alpha, 0);  // outside the heart
}

}  // namespace
