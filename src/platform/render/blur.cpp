#include "platform/render/blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui::blur {
namespace {

// (sum + width / 2) / width by a multiply and a shift: a division per sample would dominate the
// blur. Exact for every sum of a box of bytes while width < 4096.
struct RoundedDivider {
  explicit RoundedDivider(int width)
      : half(static_cast<std::uint32_t>(width / 2)),
        factor((std::uint64_t{1} << 32) / static_cast<std::uint64_t>(width) + 1) {}
  std::uint8_t operator()(int sum) const {
    return static_cast<std::uint8_t>(((static_cast<std::uint64_t>(sum) + half) * factor) >> 32);
  }
  std::uint32_t half;
  std::uint64_t factor;
};

// One box pass of half-width r along every row: all channels of a pixel move together.
// Samples beyond the ends count as zero (shadows and backdrops are padded by their callers).
void boxRows(std::uint8_t* data, int w, int h, int stride, int channels, int r,
             std::vector<std::uint8_t>& copy, std::vector<int>& sums) {
  const RoundedDivider average(2 * r + 1);
  copy.resize(static_cast<std::size_t>(w) * channels);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = data + static_cast<std::ptrdiff_t>(y) * stride;
    std::copy(row, row + copy.size(), copy.begin());
    sums.assign(channels, 0);
    for (int i = 0; i < std::min(r, w); ++i)
      for (int c = 0; c < channels; ++c) sums[c] += copy[i * channels + c];
    for (int i = 0; i < w; ++i) {
      if (i + r < w)
        for (int c = 0; c < channels; ++c) sums[c] += copy[(i + r) * channels + c];
      if (i - r - 1 >= 0)
        for (int c = 0; c < channels; ++c) sums[c] -= copy[(i - r - 1) * channels + c];
      for (int c = 0; c < channels; ++c) row[i * channels + c] = average(sums[c]);
    }
  }
}

// The same pass down every column, a whole row at a time so that memory is read in order.
void boxColumns(std::uint8_t* data, int w, int h, int stride, int channels, int r,
                std::vector<std::uint8_t>& copy, std::vector<int>& sums) {
  const RoundedDivider average(2 * r + 1);
  const int n = w * channels;
  copy.assign(data, data + static_cast<std::size_t>(h) * stride);
  sums.assign(n, 0);
  const auto rowAt = [&](int y) { return copy.data() + static_cast<std::ptrdiff_t>(y) * stride; };
  for (int y = 0; y < std::min(r, h); ++y) {
    const std::uint8_t* in = rowAt(y);
    for (int k = 0; k < n; ++k) sums[k] += in[k];
  }
  for (int i = 0; i < h; ++i) {
    if (i + r < h) {
      const std::uint8_t* in = rowAt(i + r);
      for (int k = 0; k < n; ++k) sums[k] += in[k];
    }
    if (i - r - 1 >= 0) {
      const std::uint8_t* out = rowAt(i - r - 1);
      for (int k = 0; k < n; ++k) sums[k] -= out[k];
    }
    std::uint8_t* row = data + static_cast<std::ptrdiff_t>(i) * stride;
    for (int k = 0; k < n; ++k) row[k] = average(sums[k]);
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
  std::vector<std::uint8_t> copy;
  std::vector<int> sums;
  for (int pass = 0; pass < 3; ++pass) {
    boxRows(data, w, h, stride, channels, r, copy, sums);
    boxColumns(data, w, h, stride, channels, r, copy, sums);
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace ui::blur
