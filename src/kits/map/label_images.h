#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/render/font.h"
#include "platform/render/pixel_buffer.h"

namespace ui {
class GraphicsContext;
}

namespace mapkit {

// A map label's look: its text in a font and colour, ringed by a halo of another colour.
struct LabelLook {
  std::string text;
  ui::Font font;
  ui::Color color;
  ui::Color halo = ui::Color::clear();
  double haloWidth = 0;
};

// Map labels drawn once, halo and all, and kept between frames: a label shows frame after frame
// while the map moves, and its halo alone costs four drawings of the text. Keyed by the whole look
// and the pixel scale; bounded, and when full it starts over.
class LabelImages {
 public:
  // A label's picture and where the top-left corner of its text lies in it (points).
  struct Picture {
    std::shared_ptr<const ui::PixelBuffer> pixels;
    ui::Point textOrigin;
  };

  static LabelImages& shared();
  explicit LabelImages(std::size_t maxBytes = 32u << 20);

  // The picture of the label at `scale` pixels per point, drawn now or earlier.
  Picture picture(const LabelLook& look, double scale);
  // Draws the label the way its picture shows it: the halo as copies of the text around it.
  static void draw(ui::GraphicsContext& context, const LabelLook& look, ui::Point textOrigin);

  std::size_t size() const;
  void clear();

 private:
  void clearLocked();

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Picture> entries_;
  std::size_t bytes_ = 0;
  std::size_t maxBytes_;
};

}  // namespace mapkit
