#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/color.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

// A block of ARGB32 pixels (native-endian 32-bit words, premultiplied alpha, cairo's layout),
// cleared to transparent on creation. Owns its cairo image surface; move-only.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height);
  ~PixelBuffer();
  PixelBuffer(PixelBuffer&& other) noexcept;
  PixelBuffer& operator=(PixelBuffer&& other) noexcept;
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  // Reads PNG bytes or a PNG file; an empty buffer when they are not a readable PNG.
  static PixelBuffer fromPng(const std::vector<std::uint8_t>& bytes);
  static PixelBuffer fromPngFile(const std::string& path);

  bool empty() const { return width_ == 0 || height_ == 0; }
  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const;  // bytes per row
  std::uint8_t* data();
  const std::uint8_t* data() const;

  // The colour at a pixel, un-premultiplied; clear outside the buffer.
  Color pixel(int x, int y) const;
  // Keeps the size and clears every pixel to transparent (for reuse between frames).
  void clear();
  // Makes the buffer this size (reallocating only when the size changes) and clears it.
  void reset(int width, int height);
  // Makes the buffer this size, reallocating (cleared) only when the size changes and otherwise
  // keeping the pixels: for a buffer whose every pixel is about to be painted afresh.
  void resize(int width, int height);
  PixelBuffer copy() const;

  // PNG encoding; empty bytes / false when encoding or writing fails.
  std::vector<std::uint8_t> pngData() const;
  bool writePng(const std::string& path) const;

  // The underlying surface for drawing; null when empty.
  cairo_surface_t* surface() const { return surface_; }

 private:
  void adopt(cairo_surface_t* surface);
  cairo_surface_t* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace ui
