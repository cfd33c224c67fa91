/*
 * Wraps one owned cairo ARGB32 image surface and gives byte access to it. PNG data is decoded by
 * cairo, from a stream or a file, and the result is repainted into a fresh ARGB32 surface, so
 * every buffer has the same layout. Each method that reads or writes the bytes directly flushes
 * the surface first, and after a write it marks the surface dirty, so cairo's drawing and direct
 * access see the same pixels. Encoding is handed to png::encodeArgb32.
 */
#include "platform/render/pixel_buffer.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>

#include "platform/render/png_encoder.h"

namespace ui {
namespace {

// Cursor over the caller's vector while cairo pulls the PNG stream; it lives only for one fromPng
// call.
struct ByteReader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<ByteReader*>(closure);
  // `at` only moves forward by lengths that fitted, so it never exceeds the size. A short read
  // reports an error, cairo then returns an error surface, and toArgb turns that into an empty
  // buffer.
  if (reader->bytes->size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes->data() + reader->at, length);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Brings any decoded PNG (RGB24, A8, ...) to ARGB32 so every buffer has one layout.
PixelBuffer toArgb(cairo_surface_t* decoded) {
  PixelBuffer result;
  // A failed decode still gives a surface object, but with an error status, so the result stays
  // empty.
  if (cairo_surface_status(decoded) == CAIRO_STATUS_SUCCESS) {
    int w = cairo_image_surface_get_width(decoded);
    int h = cairo_image_surface_get_height(decoded);
    if (w > 0 && h > 0) {
      result = PixelBuffer(w, h);
      cairo_t* cr = cairo_create(result.surface());
      cairo_set_source_surface(cr, decoded, 0, 0);
      // SOURCE replaces the destination pixels with the decoded ones, alpha included, instead of
      // blending over them.
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr);
      cairo_destroy(cr);
      cairo_surface_flush(result.surface());
    }
  }
  // The decoded surface is released on every path, including failed ones.
  cairo_surface_destroy(decoded);
  return result;
}

}  // namespace

PixelBuffer::PixelBuffer(int width, int height) {
  // A zero or negative size leaves the buffer empty: null surface, 0 x 0.
  if (width > 0 && height > 0) adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

PixelBuffer::~PixelBuffer() {
  if (surface_) cairo_surface_destroy(surface_);
}

// The moved-from buffer is left empty, so its destructor does not destroy the surface it handed
// over.
PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  // Guards self-move, which would otherwise destroy the surface it is about to keep.
  if (this != &other) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

void PixelBuffer::adopt(cairo_surface_t* surface) {
  // On failure, for example a size too large to allocate, cairo returns an error surface rather
  // than null. That surface is released and the buffer stays empty.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return;
  }
  surface_ = surface;
  width_ = cairo_image_surface_get_width(surface);
  height_ = cairo_image_surface_get_height(surface);
}

PixelBuffer PixelBuffer::fromPng(const std::vector<std::uint8_t>& bytes) {
  ByteReader reader{&bytes};
  return toArgb(cairo_image_surface_create_from_png_stream(readBytes, &reader));
}

PixelBuffer PixelBuffer::fromPngFile(const std::string& path) {
  return toArgb(cairo_image_surface_create_from_png(path.c_str()));
}

int PixelBuffer::stride() const {
  return surface_ ? cairo_image_surface_get_stride(surface_) : 0;
}
std::uint8_t* PixelBuffer::data() {
  return surface_ ? cairo_image_surface_get_data(surface_) : nullptr;
}
const std::uint8_t* PixelBuffer::data() const {
  return surface_ ? cairo_image_surface_get_data(surface_) : nullptr;
}

Color PixelBuffer::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  // Pending cairo drawing must reach memory before the bytes are read.
  cairo_surface_flush(surface_);
  std::uint32_t word;
  std::memcpy(&word, data() + static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 4, 4);
  double a = ((word >> 24) & 0xff) / 255.0;
  if (a == 0) return Color::clear();
  // Undoes the premultiply. The min catches rounding overshoot. Example: word 0x80402000 gives
  // alpha 128/255 ≈ 0.502 and red 64/255 / 0.502 = 0.5.
  auto channel = [&](int shift) { return std::min(1.0, ((word >> shift) & 0xff) / 255.0 / a); };
  return Color{channel(16), channel(8), channel(0), a};
}

void PixelBuffer::clear() {
  if (!surface_) return;
  cairo_surface_flush(surface_);
  // Zeroes whole rows including any stride padding. mark_dirty then tells cairo that the memory
  // changed behind its back.
  std::memset(data(), 0, static_cast<std::size_t>(stride()) * height_);
  cairo_surface_mark_dirty(surface_);
}

void PixelBuffer::reset(int width, int height) {
  // A new size reallocates, which already gives transparent pixels; the same size is cleared in
  // place.
  if (width != width_ || height != height_) {
    *this = PixelBuffer(width, height);
    return;
  }
  clear();
}

void PixelBuffer::resize(int width, int height) {
  if (width != width_ || height != height_) *this = PixelBuffer(width, height);
}

PixelBuffer PixelBuffer::copy() const {
  // Same format and width give the same stride, so one memcpy copies every row. An empty source
  // gives an empty copy.
  PixelBuffer out(width_, height_);
  if (surface_ && out.surface_) {
    cairo_surface_flush(surface_);
    std::memcpy(out.data(), data(), static_cast<std::size_t>(stride()) * height_);
    cairo_surface_mark_dirty(out.surface_);
  }
  return out;
}

std::vector<std::uint8_t> PixelBuffer::pngData() const {
  if (!surface_) return {};
  cairo_surface_flush(surface_);
  return png::encodeArgb32(data(), width_, height_, stride());
}

bool PixelBuffer::writePng(const std::string& path) const {
  auto bytes = pngData();
  // When encoding fails, no file is created or truncated.
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream state after close reports a failure to open, write or close.
  return static_cast<bool>(out);
}

}  // namespace ui
