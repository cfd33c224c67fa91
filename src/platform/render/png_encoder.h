#pragma once

#include <cstdint>
#include <vector>

// Internal to the renderer: the one PNG writer for frames, screenshots and images.
namespace ui::png {

// Encodes cairo ARGB32 pixels (native-endian words, premultiplied alpha) as an 8-bit PNG: RGB
// when every pixel is opaque, else RGBA with straight alpha. Tuned for speed over size: frames are written
// while the app waits. Empty when the size is empty or encoding fails.
std::vector<std::uint8_t> encodeArgb32(const std::uint8_t* pixels, int width, int height, int stride);

}  // namespace ui::png
