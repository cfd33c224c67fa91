#include "platform/ui/declarative/cached_shadow.h"

#include <algorithm>
#include <cmath>

#include "platform/render/graphics_context.h"
#include "platform/ui/renderer.h"

namespace ui::declarative {

CachedShadowView::CachedShadowView(std::shared_ptr<View> content, Color color, double opacity, double radius,
                                   Size offset, double pictureScale)
    : content_(std::move(content)),
      color_(color),
      opacity_(opacity),
      radius_(radius),
      offset_(offset),
      pictureScale_(pictureScale) {
  picture_->setUserInteractionEnabled(false);
  addSubview(picture_);
  if (content_) addSubview(content_);
}

double CachedShadowView::margin() const {
  // A blur reaches one and a half radii; the offset moves it further out.
  return 1.5 * std::max(0.0, radius_) + std::max(std::abs(offset_.width), std::abs(offset_.height)) + 2;
}

void CachedShadowView::layoutSubviews() {
  View::layoutSubviews();
  const Rect b = bounds();
  const double m = margin();
  picture_->setFrame(b.inset({-m, -m, -m, -m}));
  if (!content_) return;
  content_->setFrame(b);
  if (b.size == pictureSize_) return;
  pictureSize_ = b.size;
  content_->layoutIfNeeded();
  const Size size{b.width() + 2 * m, b.height() + 2 * m};
  picture_->setImage(ImageRenderer(size, pictureScale_).image([&](GraphicsContext& context) {
    context.translate(m, m);
    context.beginShadowLayer(shadowColor(), {offset_.width, offset_.height}, radius_, Rect{{0, 0}, b.size});
    drawHierarchy(*content_, context);
    context.endShadowLayer();
  }));
}

}  // namespace ui::declarative
