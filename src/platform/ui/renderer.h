#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/geometry.h"
#include "platform/render/graphics_context.h"
#include "platform/render/image.h"
#include "platform/render/pixel_buffer.h"

namespace ui {

class View;

// Draws a view and its subtree into `context`, in the view's own bounds coordinates, with the
// presented (animated) values: hidden and fully transparent views are skipped; each view gets its
// transform, opacity, shadow, background, top-to-bottom gradient, clipping (masksToBounds, rounded
// by the corner radius), its own content, its subviews and finally its border.
void drawHierarchy(const View& view, GraphicsContext& context);

// Draws frames of a view tree into one pixel buffer that it keeps between frames.
// The desktop window and the headless runner both draw through this.
class Renderer {
 public:
  // Lays the tree out, then draws it at `scale` pixels per point. The result stays valid until
  // the next call.
  const PixelBuffer& render(View& view, double scale);
  const PixelBuffer& frame() const { return frame_; }

 private:
  PixelBuffer frame_;
};

// One-off frames: pixels (ARGB32) or a PNG file (false when it cannot be written).
PixelBuffer renderToPixels(View& view, double scale);
bool renderToPng(View& view, double scale, const std::string& path);

// Draws into a new image of a size in points at a scale (screenshots and composed pictures).
class ImageRenderer {
 public:
  ImageRenderer(Size size, double scale);
  // Null when the size is empty.
  std::shared_ptr<const Image> image(const std::function<void(GraphicsContext&)>& draw) const;

 private:
  Size size_;
  double scale_;
};

// The view tree drawn into an image of the view's bounds (laid out first).
std::shared_ptr<const Image> renderImage(View& view, double scale);

}  // namespace ui
