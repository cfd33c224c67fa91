#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/render/font.h"
#include "platform/render/pixel_buffer.h"

namespace ui {

// Whether a drawn image takes the tint colour (template: only its alpha counts) or keeps its colours.
enum class ImageRenderingMode { automatic, alwaysOriginal, alwaysTemplate };

// An immutable bitmap with a size in points and a scale (pixels per point). Shared by pointer;
// the pixels are shared between copies that differ only in rendering mode.
class Image {
 public:
  // The asset of that name from the main bundle (PNG or SVG); null when it is missing or unreadable.
  static std::shared_ptr<const Image> named(const std::string& name);
  // A system symbol drawn at a point size and weight, as a template. Never null: an unknown name
  // gives a visible placeholder (a crossed box).
  static std::shared_ptr<const Image> symbol(const std::string& name, double pointSize = 17,
                                             FontWeight weight = FontWeight::regular);
  // Whether a symbol of that name is drawn by us (false: it would be the placeholder).
  static bool hasSymbol(const std::string& name);
  // PNG bytes or file; null when unreadable.
  static std::shared_ptr<const Image> fromPngData(const std::vector<std::uint8_t>& bytes, double scale = 1);
  static std::shared_ptr<const Image> fromPngFile(const std::string& path, double scale = 1);
  // Takes over rendered pixels; null when the buffer is empty.
  static std::shared_ptr<const Image> fromPixels(PixelBuffer pixels, double scale,
                                                 ImageRenderingMode mode = ImageRenderingMode::automatic);

  // The same pixels drawn in another rendering mode.
  std::shared_ptr<const Image> withRenderingMode(ImageRenderingMode mode) const;

  Size size() const { return size_; }
  double scale() const { return scale_; }
  ImageRenderingMode renderingMode() const { return mode_; }
  bool isSymbol() const { return symbol_; }
  // True when drawing it applies a tint colour.
  bool rendersAsTemplate() const;
  const PixelBuffer& pixels() const { return *pixels_; }
  // The pixels resampled to exactly width x height (the original when it already has that size),
  // once the image has been asked for that size before: an image shown at a steady size is
  // resampled once and reused. Null the first time (and for every size of an image animating
  // through sizes), when the caller draws the original through a scaling pattern instead, which
  // gives the same pixels without the copy.
  std::shared_ptr<const PixelBuffer> steadyPixelsSized(int width, int height) const;

  // PNG encoding of the pixels; empty when encoding fails.
  std::vector<std::uint8_t> pngData() const;

  Image(std::shared_ptr<const PixelBuffer> pixels, double scale, ImageRenderingMode mode, bool symbol);

 private:
  std::shared_ptr<const PixelBuffer> pixels_;
  Size size_;
  double scale_ = 1;
  ImageRenderingMode mode_ = ImageRenderingMode::automatic;
  bool symbol_ = false;
  mutable std::mutex resampledMutex_;
  mutable std::vector<std::shared_ptr<const PixelBuffer>> resampled_;
  mutable std::vector<std::pair<int, int>> askedSizes_;  // the latest few sizes asked for
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace ui
