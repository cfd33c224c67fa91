/*
 * Compares two pixel buffers pixel by pixel, scoring each pixel by its largest difference over
 * four 8-bit channels, and fails only when more than a set share of pixels exceed a tolerance.
 * Along the way it fills a diff image that marks failing pixels and dims the rest. updatingGoldens
 * reads the switch that makes callers rewrite goldens instead.
 */
#include "golden/frame_comparison.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace golden {

namespace {

// Largest per-channel difference, out of 255, that still counts as matching.
constexpr int kChannelTolerance = 6;
// At most 0.1% of all pixels may exceed the tolerance.
constexpr double kDifferingPixelShare = 0.001;

// Example: 0xff102030 against 0xff10262e gives byte differences 2, 6, 0 and 0, so the result is 6,
// just within tolerance.
int channelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    int d = std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    most = std::max(most, d);
  }
  return most;
}

}  // namespace

bool updatingGoldens() {
  const char* value = std::getenv("VENDROSK_UPDATE_GOLDENS");
  // Only the exact string "1" turns updating on; any other value leaves it off.
  return value && std::string(value) == "1";
}

std::string compareFrames(const ui::PixelBuffer& golden, const ui::PixelBuffer& frame,
                          ui::PixelBuffer& diff) {
  if (golden.width() != frame.width() || golden.height() != frame.height())
    return "size " + std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + ", golden " +
           std::to_string(golden.width()) + "x" + std::to_string(golden.height());
  long differing = 0;
  int worst = 0;
  diff.reset(frame.width(), frame.height());
  for (int y = 0; y < frame.height(); ++y) {
    // Each row starts at y times the buffer's stride, so any padding after a row's pixels is
    // skipped.
    auto* g = reinterpret_cast<const std::uint32_t*>(golden.data() + y * golden.stride());
    auto* f = reinterpret_cast<const std::uint32_t*>(frame.data() + y * frame.stride());
    auto* out = reinterpret_cast<std::uint32_t*>(diff.data() + y * diff.stride());
    for (int x = 0; x < frame.width(); ++x) {
      int d = channelDifference(g[x], f[x]);
      worst = std::max(worst, d);
      if (d > kChannelTolerance) ++differing;
      // Failing pixels get one fixed marker value; the others keep each of the low three channels
      // divided by four, with the top byte forced to 0xff.
      out[x] = d > kChannelTolerance ? 0xffff0000u : 0xff000000u | ((f[x] >> 2) & 0x003f3f3fu);
    }
  }
  // The product is truncated, so an 800x600 frame allows 480 differing pixels and a 30x30 frame
  // allows none.
  const long allowed = static_cast<long>(kDifferingPixelShare * frame.width() * frame.height());
  if (differing <= allowed) return {};
  return std::to_string(differing) + " pixels differ (at most " + std::to_string(allowed) +
         " may), largest channel difference " + std::to_string(worst);
}

}  // namespace golden
