#include "platform/render/blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ui::blur {
namespace {

// One box pass of half-width r along a line of `count` samples spaced `step` bytes apart;
// samples beyond the ends count as zero (shadows and backdrops are padded by their callers).
void boxLine(std::uint8_t* line, int count, int step, int r, std::vector<int>& scratch) {
  scratch.resize(count);
  for (int i = 0; i < count; ++i) scratch[i] = line[i * step];
  const int width = 2 * r + 1;
  int sum = 0;
  for (int i = 0; i < std::min(r, count); ++i) sum += scratch[i];
  for (int i = 0; i < count; ++i) {
    if (i + r < count) sum += scratch[i + r];
    if (i - r - 1 >= 0) sum -= scratch[i - r - 1];
    line[i * step] = static_cast<std::uint8_t>((sum + width / 2) / width);
  }
}

}  // namespace

void gaussianInPlace(cairo_surface_t* surface, double sigma) {
  if (sigma < 0.5) return;
  cairo_surface_flush(surface);
  const int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::uint8_t* data = cairo_image_surface_get_data(surface);
  // Three passes of a box of this half-width have the variance of the gaussian.
  const int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
  std::vector<int> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int c = 0; c < channels; ++c) boxLine(data + y * stride + c, w, channels, r, scratch);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) boxLine(data + x * channels + c, h, stride, r, scratch);
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace ui::blur
