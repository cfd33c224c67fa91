/*
 * Checks that paintInBands, which splits a buffer into horizontal bands each drawn through its own
 * context, gives exactly the pixels of one context drawing the whole buffer. It also checks which
 * thread runs the bands and the optional extra work, and that the bands tile the picture.
 * drawScene is the shared content, and samePixels is the row-by-row comparison. The band counts
 * include one band, uneven splits and more bands than pixel rows. An empty target must never reach
 * the callback.
 */
#include "platform/render/band_painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using ui::Color;
using ui::Rect;

// Shapes that cross every band boundary, smoothed and not.
void drawScene(ui::GraphicsContext& gc) {
  // The scene mixes a background paint, a round-capped stroke, a translucent circle and an
  // unsmoothed ellipse. This way both smoothed and hard edges cross band seams.
  gc.paint(Color::rgba(0.9, 0.9, 0.8, 1));
  ui::Path diagonal;
  diagonal.moveTo({3, 2}).lineTo({60, 97}).lineTo({97, 10});
  gc.stroke(diagonal, Color::rgba(0.2, 0.3, 0.9, 1), {.width = 5, .cap = ui::LineCap::round});
  gc.fill(ui::Path::circle({50, 50}, 33), Color::rgba(1, 0, 0, 0.5));
  gc.setAntialias(ui::Antialias::none);
  gc.fill(ui::Path::ellipse(Rect::make(10, 30, 80, 15)), Color::rgba(0, 0.6, 0, 1));
}

// Only width*4 bytes per row are compared, so row padding is ignored. Both buffers are assumed to
// have the same size.
bool samePixels(const ui::PixelBuffer& a, const ui::PixelBuffer& b) {
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.data() + y * a.stride(), b.data() + y * b.stride(), a.width() * 4) != 0) return false;
  return true;
}

TEST(BandPainting, BandsTogetherDrawTheSamePixelsAsOneContext) {
  // 150 x 151 pixels at scale 1.5 is 100 x 100.67 points. The odd height splits unevenly into 3 or
  // 4 bands.
  ui::PixelBuffer whole(150, 151);
  {
    ui::GraphicsContext gc(whole, 1.5);
    drawScene(gc);
  }
  // With work of its own for the calling thread, every band goes to a worker and that work runs
  // on the caller meanwhile, once.
  for (const bool meanwhile : {false, true})
    for (int bands : {1, 3, 4, 500}) {
      SCOPED_TRACE(meanwhile ? "with work meanwhile" : "alone");
      ui::PixelBuffer banded(150, 151);
      std::mutex mutex;
      std::vector<Rect> seen;
      int callerBands = 0, callerWork = 0;
      const auto caller = std::this_thread::get_id();
      ui::paintInBands(
          banded, 1.5, bands,
          [&](ui::GraphicsContext& gc, const Rect& band) {
            drawScene(gc);
            std::lock_guard lock(mutex);
            seen.push_back(band);
            // Without meanwhile work, exactly one band runs on the calling thread. With it, none
            // do.
            callerBands += std::this_thread::get_id() == caller;
          },
          meanwhile ? std::function<void()>([&] { callerWork += std::this_thread::get_id() == caller; })
                    : std::function<void()>());
      EXPECT_TRUE(samePixels(whole, banded)) << bands << " bands";
      EXPECT_EQ(callerBands, meanwhile ? 0 : 1);
      EXPECT_EQ(callerWork, meanwhile ? 1 : 0);

      // The bands tile the picture from top to bottom, full width, one call each.
      std::sort(seen.begin(), seen.end(), [](const Rect& a, const Rect& b) { return a.minY() < b.minY(); });
      // 500 bands over 151 rows yields 151 calls, so there is at most one band per pixel row.
      ASSERT_EQ(seen.size(), static_cast<std::size_t>(std::min(bands, 151)));
      EXPECT_DOUBLE_EQ(seen.front().minY(), 0);
      // The last band ends at 151 / 1.5 ≈ 100.67 points, the full height in points.
      EXPECT_NEAR(seen.back().maxY(), 151 / 1.5, 1e-9);
      for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NEAR(seen[i].minY(), seen[i - 1].maxY(), 1e-9);
      // Each band spans the full width: 150 pixels / 1.5 = 100 points.
      for (const Rect& band : seen) EXPECT_DOUBLE_EQ(band.width(), 100);
    }
}

TEST(BandPainting, AnEmptyTargetIsLeftAlone) {
  ui::PixelBuffer none;
  bool called = false;
  // A default buffer has no pixels, so the callback is never called even though 4 bands are asked
  // for.
  ui::paintInBands(none, 2, 4, [&](ui::GraphicsContext&, const Rect&) { called = true; });
  EXPECT_FALSE(called);
}

}  // namespace
