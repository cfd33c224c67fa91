/*
 * Exercises GraphicsContext drawing into a PixelBuffer: fills, strokes, clips, transforms, fill
 * rules, dashes, antialiasing, pixel blits, transparency layers, gradients, shadows, material
 * blur, text, images and image resampling. Most tests draw on a Canvas, 100 x 100 points at scale
 * 2, and read colours back by point. countPixels, opaqueCount and near from pixel_probe count and
 * compare pixels with tolerance. The context's save and restore bound clips, transforms and the
 * antialias setting. Degenerate input must draw nothing and leave the context usable.
 */
#include "platform/render/graphics_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "render/pixel_probe.h"

namespace {

using render_test::countPixels;
using render_test::near;
using ui::Color;
using ui::Rect;

const Color kRed = Color::rgba(1, 0, 0, 1);
const Color kBlue = Color::rgba(0, 0, 1, 1);

// A 100 x 100 point canvas at scale 2.
struct Canvas {
  ui::PixelBuffer pixels{200, 200};
  // gc is declared after pixels, so it is built once the buffer it draws into already exists.
  ui::GraphicsContext gc{pixels, 2};
  // Points are doubled and truncated: at(10.5, 10.5) reads pixel (21, 21).
  Color at(double x, double y) const {
    return pixels.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2));
  }
};

TEST(GraphicsContext, RoundedRectFillsInsideAndLeavesCornersClear) {
  Canvas c;
  c.gc.fillRoundedRect(Rect::make(10, 10, 80, 40), 12, kRed);
  EXPECT_TRUE(near(c.at(50, 30), kRed));
  EXPECT_TRUE(near(c.at(11, 30), kRed));  // straight edge
  // Half a point inside the corner of a radius-12 arc lies outside the rounded shape.
  EXPECT_EQ(c.at(10.5, 10.5).alpha, 0);   // outside the corner arc
  EXPECT_EQ(c.at(89.5, 49.5).alpha, 0);
  EXPECT_EQ(c.at(50, 60).alpha, 0);
}

TEST(GraphicsContext, StrokedBorderHasItsColourOnTheEdgeOnly) {
  Canvas c;
  c.gc.strokeRoundedRect(Rect::make(10, 10, 80, 40), 8, kBlue, 3);
  // y = 10.2 falls within the 3-point stroke centred on the top edge at y = 10.
  EXPECT_TRUE(near(c.at(50, 10.2), kBlue));
  EXPECT_EQ(c.at(50, 30).alpha, 0);
}

TEST(GraphicsContext, ClipAndTransformApply) {
  Canvas c;
  c.gc.save();
  c.gc.clip(Rect::make(0, 0, 50, 100));
  c.gc.fillRect(Rect::make(0, 0, 100, 100), kRed);
  c.gc.restore();
  // The clip limited the full fill to the left half. restore then removed the clip for later
  // drawing.
  EXPECT_TRUE(near(c.at(25, 50), kRed));
  EXPECT_EQ(c.at(75, 50).alpha, 0);

  c.gc.save();
  c.gc.concat(ui::AffineTransform::translation(60, 0));
  // The scale applies to the rect before the translation, so 40 points becomes 20 and is then
  // moved 60 to the right.
  c.gc.scale(0.5, 0.5);
  c.gc.fillRect(Rect::make(0, 0, 40, 40), kBlue);  // lands on (60...80, 0...20)
  c.gc.restore();
  EXPECT_TRUE(near(c.at(70, 10), kBlue));
  EXPECT_EQ(c.at(70, 30).alpha, 0);
}

TEST(GraphicsContext, EvenOddMakesInnerRingsHolesInFillsAndClips) {
  // Two rings drawn the same way round: non-zero fills the inner one, even-odd leaves it open.
  ui::Path rings = ui::Path::rect(Rect::make(10, 10, 80, 80));
  rings.append(ui::Path::rect(Rect::make(30, 30, 40, 40)));
  Canvas evenOdd;
  evenOdd.gc.fill(rings, kRed, ui::FillRule::evenOdd);
  EXPECT_TRUE(near(evenOdd.at(20, 50), kRed));
  EXPECT_EQ(evenOdd.at(50, 50).alpha, 0);
  // The rule belongs to that one fill.
  evenOdd.gc.fill(rings, kBlue);
  EXPECT_TRUE(near(evenOdd.at(50, 50), kBlue));

  Canvas clipped;
  clipped.gc.save();
  clipped.gc.clip(rings, ui::FillRule::evenOdd);
  clipped.gc.paint(kBlue);
  clipped.gc.restore();
  EXPECT_TRUE(near(clipped.at(20, 50), kBlue));
  EXPECT_EQ(clipped.at(50, 50).alpha, 0);
  // (5, 5) lies outside the outer ring, so the clip also excludes it.
  EXPECT_EQ(clipped.at(5, 5).alpha, 0);
  clipped.gc.paint(kRed);
  EXPECT_TRUE(near(clipped.at(50, 50), kRed)) << "restore lifts the clip";
}

TEST(GraphicsContext, DashPatternsWithoutLengthDrawNothingAndLeaveTheContextWorking) {
  Canvas c;
  ui::Path line;
  line.moveTo({0, 50}).lineTo({100, 50});
  // The pattern is 10 on and 10 off: x = 5 lands in a dash and x = 15 in the first gap.
  c.gc.stroke(line, kRed, {.width = 4, .dash = {10, 10}});
  EXPECT_TRUE(near(c.at(5, 50), kRed));
  EXPECT_EQ(c.at(15, 50).alpha, 0) << "a gap";

  Canvas nothing;
  // Zero and negative dash lengths give no positive length, so these strokes draw nothing and
  // raise no error.
  nothing.gc.stroke(line, kRed, {.width = 4, .dash = {0, 0}});
  nothing.gc.stroke(line, kRed, {.width = 4, .dash = {-3, -1}});
  EXPECT_EQ(render_test::opaqueCount(nothing.pixels), 0);
  nothing.gc.stroke(line, kBlue, {.width = 4});
  EXPECT_TRUE(near(nothing.at(15, 50), kBlue)) << "later drawing still works";
}

TEST(GraphicsContext, UnsmoothedEdgesAreAllOrNothingUntilRestored) {
  auto partialPixels = [](const ui::PixelBuffer& pixels) {
    return countPixels(pixels, 0, 0, pixels.width(), pixels.height(),
                       [](const Color& c) { return c.alpha > 0 && c.alpha < 1; });
  };
  // A non-integral radius puts the edge partway through pixels, so smoothed drawing must leave
  // partial alpha there.
  const ui::Path circle = ui::Path::circle({50, 50}, 30.3);
  Canvas c;
  c.gc.save();
  c.gc.setAntialias(ui::Antialias::none);
  c.gc.fill(circle, kRed);
  EXPECT_EQ(partialPixels(c.pixels), 0);
  // At scale 2 the disc covers about π × 60.6² ≈ 11,500 pixels.
  EXPECT_GT(render_test::opaqueCount(c.pixels), 10000);
  c.gc.restore();
  // restore has brought antialiasing back, so the same circle now has soft edges.
  c.pixels.clear();
  c.gc.fill(circle, kRed);
  EXPECT_GT(partialPixels(c.pixels), 100);
}

TEST(GraphicsContext, PixelsRenderedEarlierLandOneToOneAtTheirScale) {
  ui::PixelBuffer picture(20, 20);
  // The 20-pixel picture at scale 2 is 10 points wide. Points 0 to 5 are pixel columns 0 to 9 over
  // all 20 rows.
  ui::GraphicsContext(picture, 2).fillRect(Rect::make(0, 0, 5, 10), kRed);  // the left half
  Canvas c;
  EXPECT_DOUBLE_EQ(c.gc.pixelsPerPoint(), 2);
  // At the canvas's own density the picture lands pixel for pixel at (20, 20): red covers columns
  // 20 to 29 and rows 20 to 39.
  c.gc.drawPixels(picture, {10, 10}, 2);
  EXPECT_EQ(c.pixels.pixel(20, 20), kRed);
  EXPECT_EQ(c.pixels.pixel(29, 39), kRed);
  EXPECT_EQ(c.pixels.pixel(30, 20).alpha, 0);
  EXPECT_EQ(c.pixels.pixel(19, 20).alpha, 0);

  // At half the density the same picture covers twice the points.
  c.pixels.clear();
  // At density 1 the picture spans 20 points, so its red half covers points 0 to 10.
  c.gc.drawPixels(picture, {0, 0}, 1);
  EXPECT_TRUE(near(c.at(9, 15), kRed));
  EXPECT_EQ(c.at(11, 15).alpha, 0);
}

TEST(GraphicsContext, TransparencyLayerAppliesOpacityOnceToOverlappingShapes) {
  Canvas c;
  c.gc.beginTransparencyLayer(0.5);
  c.gc.fillRect(Rect::make(0, 0, 60, 60), kRed);
  // Both fills draw opaque into the layer, and the 0.5 opacity is applied once when the layer is
  // composited.
  c.gc.fillRect(Rect::make(30, 30, 60, 60), kRed);
  c.gc.endTransparencyLayer();
  EXPECT_TRUE(near(c.at(10, 10), kRed.withAlpha(0.5)));
  EXPECT_TRUE(near(c.at(45, 45), kRed.withAlpha(0.5)));  // overlap not darker
}

TEST(GraphicsContext, LayersLeftOpenAreCompositedWhenTheContextEnds) {
  ui::PixelBuffer pixels(20, 20);
  {
    // The context is destroyed with its layer still open. The check below shows the layer was
    // still composited.
    ui::GraphicsContext gc(pixels, 1);
    gc.beginTransparencyLayer(0.5);
    gc.fillRect(Rect::make(0, 0, 20, 20), kRed);
  }
  EXPECT_TRUE(near(pixels.pixel(10, 10), kRed.withAlpha(0.5)));
}

TEST(GraphicsContext, GradientsRunBetweenTheirStops) {
  Canvas c;
  c.gc.fillLinearGradient(ui::Path::rect(Rect::make(0, 0, 50, 100)), {{0, kRed}, {1, kBlue}}, {0, 0},
                          {0, 100});
  EXPECT_GT(c.at(25, 2).red, 0.9);
  EXPECT_GT(c.at(25, 98).blue, 0.9);
  // Halfway between the two stops, red is about half.
  EXPECT_NEAR(c.at(25, 50).red, 0.5, 0.05);

  c.gc.fillRadialGradient(ui::Path::rect(Rect::make(50, 0, 50, 100)),
                          {{0, Color::white()}, {1, Color::black()}}, {75, 50}, 0, 25);
  EXPECT_GT(c.at(75, 50).red, 0.95);
  // (99, 99) is about 54.6 points from the centre, beyond the radius of 25.
  EXPECT_LT(c.at(99, 99).red, 0.05);  // beyond the end radius keeps the last stop
}

TEST(GraphicsContext, ShadowIsSoftAndOffset) {
  Canvas c;
  c.gc.drawShadow(ui::Path::roundedRect(Rect::make(30, 30, 40, 20), 6), Color::black().withAlpha(0.5),
                  {0, 10}, 8);
  // The shape spans y 30 to 50 and the offset moves its shadow to 40 to 60. Point (50, 62) is 2
  // points past it, and (50, 25) is above the original.
  const double inside = c.at(50, 50).alpha;  // under the offset shape
  EXPECT_NEAR(inside, 0.5, 0.08);
  const double edge = c.at(50, 62).alpha;  // beyond the offset shape: blurred fringe
  EXPECT_GT(edge, 0.01);
  EXPECT_LT(edge, inside);
  EXPECT_LT(c.at(50, 25).alpha, edge);  // the offset moves it down
  EXPECT_EQ(c.at(5, 5).alpha, 0);
}

TEST(GraphicsContext, MaterialBlursWhatIsBelowAndTintsIt) {
  Canvas c;
  c.gc.fillRect(Rect::make(0, 0, 50, 100), Color::black());
  c.gc.fillRect(Rect::make(50, 0, 50, 100), Color::white());
  // The blur radius of 12 reaches across the black–white seam at x = 50, inside the 20 to 80
  // material.
  c.gc.fillMaterial(ui::Path::rect(Rect::make(20, 20, 60, 60)), Color::rgba(0, 0, 1, 0.2), 12);
  // At the seam the backdrop is mixed; far from it, it keeps its tone; the tint shows everywhere.
  const Color seam = c.at(49, 50);
  EXPECT_GT(seam.red, 0.2);
  EXPECT_LT(seam.red, 0.75);
  EXPECT_LT(c.at(22, 50).red, 0.25);
  // The backdrop here is white, so the blue tint makes blue exceed red.
  EXPECT_GT(c.at(78, 50).blue, c.at(78, 50).red);
  // Outside the path nothing changes.
  EXPECT_TRUE(near(c.at(10, 10), Color::black()));
  EXPECT_TRUE(near(c.at(90, 90), Color::white()));
}

TEST(GraphicsContext, TextIsDrawnInItsColourWithinItsRectAndAlignment) {
  const auto font = ui::Font::boldSystem(14);
  struct Case {
    ui::TextAlignment alignment;
    double inkFrom, inkTo;  // where ink must be (points, x)
  };
  for (const auto& [alignment, inkFrom, inkTo] :
       {Case{ui::TextAlignment::left, 0, 45}, Case{ui::TextAlignment::center, 25, 75},
        Case{ui::TextAlignment::right, 55, 100}}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    Canvas c;
    const Rect rect = Rect::make(0, 40, 100, 20);
    c.gc.drawText("Go", font, kRed, rect, alignment);
    auto red = [](const Color& p) { return p.alpha > 0.5 && p.red > 0.9 && p.green < 0.1; };
    // The 40 to 60 point rect is pixel rows 80 to 120. The ink bounds are doubled the same way.
    EXPECT_GT(countPixels(c.pixels, static_cast<int>(inkFrom * 2), 80, static_cast<int>(inkTo * 2), 120, red),
              20);
    // Rows 78 and 122 leave a 2-pixel margin, so nothing red may appear outside the rect.
    EXPECT_EQ(countPixels(c.pixels, 0, 0, 200, 78, red), 0);
    EXPECT_EQ(countPixels(c.pixels, 0, 122, 200, 200, red), 0);
  }
}

TEST(GraphicsContext, LinesBeyondTheLimitAreNotDrawn) {
  Canvas c;
  const auto font = ui::Font::system(12);
  const double lineHeight = ui::measureText("x", font).height;
  // A limit of 2 means only two lines draw. The checks expect their ink within one line height of
  // the rect's middle at y = 50, with nothing above or below.
  c.gc.drawText("one\ntwo\nthree\nfour", font, Color::black(), Rect::make(0, 0, 100, 100),
                ui::TextAlignment::left, 2);
  auto ink = [](const Color& p) { return p.alpha > 0.3; };
  const int top = static_cast<int>((50 - lineHeight) * 2);
  const int bottom = static_cast<int>((50 + lineHeight) * 2);
  EXPECT_GT(countPixels(c.pixels, 0, top, 200, bottom, ink), 20);
  EXPECT_EQ(countPixels(c.pixels, 0, 0, 200, top - 2, ink), 0);
  EXPECT_EQ(countPixels(c.pixels, 0, bottom + 2, 200, 200, ink), 0);
}

TEST(GraphicsContext, ImagesFitFillAndStretch) {
  ui::PixelBuffer source(20, 10);
  ui::GraphicsContext(source, 1).fillRect(Rect::make(0, 0, 20, 10), kRed);
  auto image = ui::Image::fromPixels(std::move(source), 1);

  // For a 20 x 10 image in a 40 x 40 rect: fit scales by 2 to 40 x 20 at y = 10; fill scales by 4
  // to 80 x 40 at x = -20; center keeps 20 x 10 at (10, 15).
  EXPECT_EQ(ui::imageRect({20, 10}, Rect::make(0, 0, 40, 40), ui::ContentMode::scaleAspectFit),
            Rect::make(0, 10, 40, 20));
  EXPECT_EQ(ui::imageRect({20, 10}, Rect::make(0, 0, 40, 40), ui::ContentMode::scaleAspectFill),
            Rect::make(-20, 0, 80, 40));
  EXPECT_EQ(ui::imageRect({20, 10}, Rect::make(0, 0, 40, 40), ui::ContentMode::center),
            Rect::make(10, 15, 20, 10));

  Canvas fit;
  fit.gc.drawImage(*image, Rect::make(0, 0, 40, 40), ui::ContentMode::scaleAspectFit,
                   kBlue);  // tint ignored: original
  EXPECT_TRUE(near(fit.at(20, 20), kRed));
  EXPECT_EQ(fit.at(20, 5).alpha, 0);  // letterbox

  Canvas fill;
  fill.gc.drawImage(*image, Rect::make(10, 10, 40, 40), ui::ContentMode::scaleAspectFill);
  // Fill in a rect starting at 10 overflows to x = -10. The overflow is clipped, so x = 5 stays
  // empty.
  EXPECT_TRUE(near(fill.at(12, 30), kRed));
  EXPECT_EQ(fill.at(5, 30).alpha, 0);  // overflow clipped to the rect

  Canvas atPoint;
  atPoint.gc.drawImage(*image, ui::Point{50, 50});
  // At a point, the image draws at its natural 20 x 10 points, covering x 50 to 70.
  EXPECT_TRUE(near(atPoint.at(69, 59), kRed));
  EXPECT_EQ(atPoint.at(71, 59).alpha, 0);
}

// A picture with detail in every pixel (gradients, a translucent stripe) so that any change in
// where it is sampled shows.
std::shared_ptr<const ui::Image> detailedImage() {
  // The odd dimensions of 37 x 23 mean no case rect scales the image by a whole factor.
  ui::PixelBuffer source(37, 23);
  ui::GraphicsContext gc(source, 1);
  gc.fillLinearGradient(ui::Path::rect(Rect::make(0, 0, 37, 23)), {{0, kRed}, {1, kBlue}}, {0, 0}, {37, 23});
  gc.fillRect(Rect::make(9, 0, 3, 23), Color::rgba(0, 1, 0, 0.4));
  gc.fillRect(Rect::make(0, 11, 37, 1), Color::rgba(1, 1, 1, 1));
  return ui::Image::fromPixels(std::move(source), 1);
}

// An image is drawn through a scaling pattern at a size it is seen at for the first time and
// from its resampled copy once that size is steady: both must give the same pixels (sampling
// positions in fixed point may round a channel by a step or two, never more).
TEST(GraphicsContext, ImagesLookTheSameBeforeAndAfterTheirSizeIsCached) {
  struct Case {
    Rect rect;
    ui::ContentMode mode;
    std::optional<Color> tint;
  };
  const Case cases[] = {
      {Rect::make(3.3, 4.7, 61.2, 17.9), ui::ContentMode::scaleToFill, std::nullopt},       // enlarged
      {Rect::make(0.25, 1.6, 11.1, 7.3), ui::ContentMode::scaleToFill, std::nullopt},       // reduced
      {Rect::make(-7.4, 2.2, 90.5, 40.3), ui::ContentMode::scaleAspectFill, std::nullopt},  // cropped
      {Rect::make(5.5, 5.5, 30, 30), ui::ContentMode::scaleAspectFit, kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.minX() << "," << c.rect.minY());
    auto image = detailedImage();
    // The tinted case converts the image to template rendering so that the tint applies.
    if (c.tint) image = image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
    Canvas first, cached;
    first.gc.fillRect(Rect::make(0, 0, 100, 100), Color::rgba(0.2, 0.6, 0.3, 1));
    cached.gc.fillRect(Rect::make(0, 0, 100, 100), Color::rgba(0.2, 0.6, 0.3, 1));
    first.gc.drawImage(*image, c.rect, c.mode, c.tint);
    // The same fresh image is drawn twice at one size. As the next test shows, the first draw goes
    // through a pattern and the second uses the resampled copy.
    cached.gc.drawImage(*image, c.rect, c.mode, c.tint);
    int differing = 0, worst = 0;
    for (int y = 0; y < 200; ++y) {
      const auto* a = first.pixels.data() + y * first.pixels.stride();
      const auto* b = cached.pixels.data() + y * cached.pixels.stride();
      // Each row's 200 pixels give 800 bytes of channels to compare.
      for (int x = 0; x < 200 * 4; ++x) {
        const int d = std::abs(int(a[x]) - int(b[x]));
        differing += d > 0;
        worst = std::max(worst, d);
      }
    }
    EXPECT_LE(worst, 2) << differing << " channels differ";
  }
}

// The resampled copies: kept for sizes asked for again, never made for an animation's passing
// sizes, and the original stands for its own size.
TEST(GraphicsContext, ImagesAreResampledOnlyForSteadySizes) {
  const auto image = detailedImage();
  // At the image's own size, its original pixels are returned.
  EXPECT_EQ(image->steadyPixelsSized(37, 23).get(), &image->pixels());
  // The first request for a new size gets nothing. The second identical request creates and keeps
  // the copy.
  EXPECT_EQ(image->steadyPixelsSized(50, 30), nullptr);  // first seen: drawn through a pattern
  const auto steady = image->steadyPixelsSized(50, 30);
  ASSERT_NE(steady, nullptr);
  EXPECT_EQ(steady->width(), 50);
  EXPECT_EQ(steady->height(), 30);
  EXPECT_EQ(image->steadyPixelsSized(50, 30), steady);  // reused
  // Sizes asked for only once, such as animation frames, never get a copy.
  for (int w = 51; w < 60; ++w) EXPECT_EQ(image->steadyPixelsSized(w, 30), nullptr) << w;
  EXPECT_EQ(image->steadyPixelsSized(50, 30), steady);  // still kept through the animation
  // Another image with the same pixels shares nothing with it.
  EXPECT_EQ(detailedImage()->steadyPixelsSized(50, 30), nullptr);
}

TEST(GraphicsContext, DegenerateInputsDrawNothingAndDoNotFail) {
  Canvas c;
  c.gc.drawText("", ui::Font::system(12), kRed, Rect::make(0, 0, 10, 10));
  c.gc.drawText("x", ui::Font::system(12), kRed, Rect::make(0, 0, 0, 0));
  c.gc.fillRoundedRect(Rect::make(0, 0, 0, 0), 5, kRed);
  c.gc.stroke(ui::Path(), kRed);
  c.gc.drawShadow(ui::Path(), kRed, {0, 0}, 4);
  c.gc.fillMaterial(ui::Path::rect(Rect::make(0, 0, 0, 0)), kRed);
  // An end with no matching begin is ignored.
  c.gc.endTransparencyLayer();  // unmatched
  EXPECT_EQ(render_test::opaqueCount(c.pixels), 0);

  ui::PixelBuffer none;
  ui::GraphicsContext empty(none, 2);
  empty.fillRect(Rect::make(0, 0, 10, 10), kRed);
  // Drawing into an empty buffer neither fails nor gives it any pixels.
  EXPECT_TRUE(none.empty());
}

}  // namespace
