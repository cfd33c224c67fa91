#include "platform/ui/declarative/cached_shadow.h"

#include <algorithm>
#include <cmath>

#include "platform/render/graphics_context.h"
#include "platform/ui/renderer.h"

namespace ui::declarative {

// Paints the owner's picture, when it is stale, just before drawing it.
class CachedShadowView::Picture : public ImageView {
 public:
  explicit Picture(CachedShadowView& owner) : owner_(owner) {}
  void drawContent(GraphicsContext& context, const Rect& bounds) const override {
    owner_.preparePicture();
    ImageView::drawContent(context, bounds);
  }

 private:
  CachedShadowView& owner_;
};

CachedShadowView::CachedShadowView(std::shared_ptr<View> content, Color color, double opacity, double radius,
                                   Size offset, double pictureScale)
    : content_(std::move(content)),
      color_(color),
      opacity_(opacity),
      radius_(radius),
      offset_(offset),
      pictureScale_(pictureScale) {
  picture_ = std::make_shared<Picture>(*this);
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
  stale_ = true;
  // On screen it is painted now, as part of the layout; off screen when first drawn or prepared.
  if (window()) preparePicture();
}

bool CachedShadowView::preparePicture() {
  if (!stale_ || !content_) return false;
  stale_ = false;
  content_->layoutIfNeeded();
  const double m = margin();
  const Size size{pictureSize_.width + 2 * m, pictureSize_.height + 2 * m};
  picture_->setImage(ImageRenderer(size, pictureScale_).image([&](GraphicsContext& context) {
    context.translate(m, m);
    context.beginShadowLayer(shadowColor(), {offset_.width, offset_.height}, radius_,
                             Rect{{0, 0}, pictureSize_});
    drawHierarchy(*content_, context);
    context.endShadowLayer();
  }));
  return true;
}

}  // namespace ui::declarative
