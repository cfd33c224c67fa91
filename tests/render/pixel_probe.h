/*
 * Provides small helpers the render tests use to read pixel buffers: a per-channel colour
 * comparison, and counters of the pixels that match a predicate.
 */
#pragma once

#include <cmath>
#include <functional>

#include "platform/graphics/color.h"
#include "platform/render/pixel_buffer.h"

namespace render_test {

// Each of the four channels may differ by at most the tolerance, inclusive; the default of 0.04 is
// about 10 of 255 levels.
inline bool near(const ui::Color& a, const ui::Color& b, double tolerance = 0.04) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

// Counts the pixels of [x0, x1) x [y0, y1) that satisfy `match`.
inline int countPixels(const ui::PixelBuffer& buffer, int x0, int y0, int x1, int y1,
                       const std::function<bool(const ui::Color&)>& match) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (match(buffer.pixel(x, y))) ++count;
  return count;
}

// Counts the pixels of the whole buffer whose alpha is strictly above one half.
inline int opaqueCount(const ui::PixelBuffer& buffer) {
  return countPixels(buffer, 0, 0, buffer.width(), buffer.height(),
                     [](const ui::Color& c) { return c.alpha > 0.5; });
}

}  // namespace render_test
