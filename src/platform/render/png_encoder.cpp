/*
 * Encodes cairo's premultiplied ARGB32 pixels as a PNG held in memory, using libpng. A first pass
 * over the pixels decides between RGB and RGBA. writeImage then converts one row at a time into a
 * reused row buffer and hands each row to libpng, which sends the compressed output to
 * appendBytes, where it is added to a vector. libpng errors, including the out-of-memory error
 * raised in appendBytes, longjmp back to writeImage's setjmp, and the encoder then returns empty
 * bytes.
 */
#include "platform/render/png_encoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace ui::png {
namespace {

// Handed to libpng as its io pointer. failed records a failed append.
struct Output {
  std::vector<std::uint8_t>* bytes;
  bool failed = false;
};

// Called by libpng for each piece of encoded output, in order.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Output*>(png_get_io_ptr(png));
  try {
    out->bytes->insert(out->bytes->end(), data, data + length);
  } catch (...) {
    out->failed = true;
  }
  // Outside the handler: png_error does not return.
  if (out->failed) png_error(png, "out of memory");
}

// Output goes to memory, so a flush has nothing to do.
void flushNothing(png_structp) {}

// memcpy reads the 4 bytes whatever their alignment. In a native-endian word, alpha is always the
// top byte.
std::uint32_t word(const std::uint8_t* pixel) {
  std::uint32_t w;
  std::memcpy(&w, pixel, 4);
  return w;
}

// Reads only `width` pixels per row, skipping stride padding, and stops at the first pixel that is
// not fully opaque.
bool opaque(const std::uint8_t* pixels, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x)
      if (word(row + static_cast<std::size_t>(x) * 4) >> 24 != 0xff) return false;
  }
  return true;
}

// Only used when every pixel is opaque, where premultiplied equals straight colour, so the bytes
// are copied as they are.
void rgbRow(const std::uint8_t* source, int width, std::uint8_t* rgb) {
  for (int x = 0; x < width; ++x, rgb += 3) {
    const std::uint32_t w = word(source + static_cast<std::size_t>(x) * 4);
    rgb[0] = static_cast<std::uint8_t>(w >> 16), rgb[1] = static_cast<std::uint8_t>(w >> 8);
    rgb[2] = static_cast<std::uint8_t>(w);
  }
}

// Straight-alpha RGBA from premultiplied words, rounded as cairo rounds; fully transparent
// pixels become transparent black.
void rgbaRow(const std::uint8_t* source, int width, std::uint8_t* rgba) {
  for (int x = 0; x < width; ++x, rgba += 4) {
    const std::uint32_t w = word(source + static_cast<std::size_t>(x) * 4);
    const std::uint32_t a = w >> 24, r = (w >> 16) & 0xff, g = (w >> 8) & 0xff, b = w & 0xff;
    if (a == 0xff) {
      rgba[0] = static_cast<std::uint8_t>(r), rgba[1] = static_cast<std::uint8_t>(g);
      rgba[2] = static_cast<std::uint8_t>(b), rgba[3] = 0xff;
    } else if (a == 0) {
      std::memset(rgba, 0, 4);
    } else {
      // Rounded division. Example: a = 128, r = 64 gives (16320 + 64) / 128 = 128.
      rgba[0] = static_cast<std::uint8_t>((r * 255 + a / 2) / a);
      rgba[1] = static_cast<std::uint8_t>((g * 255 + a / 2) / a);
      rgba[2] = static_cast<std::uint8_t>((b * 255 + a / 2) / a);
      rgba[3] = static_cast<std::uint8_t>(a);
    }
  }
}

// libpng reports errors by longjmp: nothing with a destructor may live in this frame.
bool writeImage(png_structp png, png_infop info, const std::uint8_t* pixels, int width, int height,
                int stride, bool withAlpha, std::uint8_t* row) {
  // setjmp returns nonzero when libpng jumps back after an error, which abandons the image.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Fast deflate with one cheap filter: several times faster than the defaults on a phone-sized
  // frame, for a file about a third larger.
  png_set_compression_level(png, 2);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  // One row buffer is reused for every row; each row is written before the next one is converted
  // into it.
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* source = pixels + static_cast<std::size_t>(y) * stride;
    withAlpha ? rgbaRow(source, width, row) : rgbRow(source, width, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodeArgb32(const std::uint8_t* pixels, int width, int height, int stride) {
  // A null pointer or an empty size produces no PNG.
  if (!pixels || width <= 0 || height <= 0) return {};
  // Opaque frames (most screens) drop the alpha channel: a quarter less to compress.
  const bool withAlpha = !opaque(pixels, width, height, stride);
  // The row buffer holds 3 or 4 bytes per pixel to match the colour type. It lives in this frame,
  // not in writeImage's, so a longjmp skips no destructor.
  std::vector<std::uint8_t> bytes, row(static_cast<std::size_t>(width) * (withAlpha ? 4 : 3));
  Output out{&bytes};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // libpng could not create its write state.
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  bool written = false;
  if (info) {
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    written = writeImage(png, info, pixels, width, height, stride, withAlpha, row.data());
  }
  // Runs whether or not writing succeeded. info may be null, and then only the write struct is
  // freed.
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // Bytes from a failed encode may be partial, so they are discarded.
  if (!written) return {};
  return bytes;
}

}  // namespace ui::png
