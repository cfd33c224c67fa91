/*
 * Draws linear gradients and builds wrapper views that give content a layer of its own for
 * clipping and shadows. The first drawing at a given size and whole-number scale fills directly,
 * the second paints a pixel buffer once, and later drawings copy that buffer. The wrapper keeps
 * its content filling its bounds, so a clip or shadow set on the wrapper's layer applies to the
 * content.
 */
#include "platform/ui/declarative/shapes.h"

#include <cmath>

#include "platform/render/graphics_context.h"

namespace ui::declarative {

LinearGradientView::LinearGradientView(std::vector<Color> colors, UnitPoint start, UnitPoint end)
    : colors_(std::move(colors)), start_(start), end_(end) {}

void LinearGradientView::drawContent(GraphicsContext& context, const Rect& bounds) const {
  if (colors_.empty() || bounds.isEmpty()) return;
  const std::vector<GradientStop> stops = evenGradientStops(colors_);
  const auto fill = [&](GraphicsContext& target, const Rect& rect) {
    const auto at = [&](UnitPoint u) {
      // Unit points map into whichever rect is being filled, so the same closure serves both the
      // view's bounds and the buffer's rect at the origin.
      return Point{rect.minX() + u.x * rect.width(), rect.minY() + u.y * rect.height()};
    };
    target.fillLinearGradient(Path::rect(rect), stops, at(start_), at(end_));
  };
  // Scaled drawing (a view being zoomed or shrunk) fills directly; a steady scale reuses pixels.
  const double scale = context.pixelsPerPoint();
  const double width = bounds.width() * scale, height = bounds.height() * scale;
  // Example: a scale of 1.5 always fills directly, and so does a 3000-point-wide view at scale 3,
  // since it is 9000 pixels wide.
  if (scale != std::round(scale) || width > 8192 || height > 8192) {
    fill(context, bounds);
    return;
  }
  if (!rendered_.pixels || rendered_.size != bounds.size || rendered_.scale != scale) {
    // The first drawing at a size fills directly (the same pixels, without painting a picture
    // first): a gradient shown once, or one frame at each size, never pays for its picture.
    if (drawnSize_ != bounds.size || drawnScale_ != scale) {
      drawnSize_ = bounds.size;
      drawnScale_ = scale;
      fill(context, bounds);
      return;
    }
    // Rounding up covers partial pixels, so the buffer spans the whole bounds.
    auto pixels = std::make_shared<PixelBuffer>(static_cast<int>(std::ceil(width)),
                                                static_cast<int>(std::ceil(height)));
    GraphicsContext target(*pixels, scale);
    // The buffer has its own coordinates starting at zero; the result is placed back at
    // bounds.origin when it is drawn.
    fill(target, Rect{{0, 0}, bounds.size});
    rendered_ = {bounds.size, scale, std::move(pixels)};
  }
  context.drawPixels(*rendered_.pixels, bounds.origin, scale);
}

WrapperView::WrapperView(std::shared_ptr<View> content) : content_(std::move(content)) {
  if (content_) addSubview(content_);
}

void WrapperView::layoutSubviews() {
  View::layoutSubviews();
  if (content_) content_->setFrame(bounds());
}

std::shared_ptr<WrapperView> clipShape(std::shared_ptr<View> content, double cornerRadius) {
  auto wrapper = std::make_shared<WrapperView>(std::move(content));
  wrapper->layer().setCornerRadius(cornerRadius);
  // Clipping to the layer's bounds with the corner radius set is what rounds the content's
  // corners.
  wrapper->setClipsToBounds(true);
  return wrapper;
}

std::shared_ptr<WrapperView> shadow(std::shared_ptr<View> content, Color color, double opacity, double radius,
                                    Size offset) {
  auto wrapper = std::make_shared<WrapperView>(std::move(content));
  wrapper->layer().setShadowColor(color);
  wrapper->layer().setShadowOpacity(opacity);
  wrapper->layer().setShadowRadius(radius);
  wrapper->layer().setShadowOffset(offset);
  return wrapper;
}

}  // namespace ui::declarative
