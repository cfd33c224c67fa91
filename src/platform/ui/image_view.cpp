/*
 * Draws one image in its bounds by the content mode and tints template images with the effective
 * tint colour. It reports the image size as its intrinsic size, so layout is redone only when that
 * size changes.
 */
#include "platform/ui/image_view.h"

#include "platform/render/graphics_context.h"

namespace ui {

ImageView::ImageView() {
  setUserInteractionEnabled(false);
}

ImageView::ImageView(ImagePtr image) : ImageView() {
  image_ = std::move(image);
  if (image_) setFrame(Rect{{0, 0}, image_->size()});
}

void ImageView::setImage(ImagePtr image) {
  if (image == image_) return;
  // A null on either side or a different size counts as a resize. Swapping in an image of the same
  // size only redraws.
  bool resized = !image || !image_ || image->size() != image_->size();
  image_ = std::move(image);
  if (resized) invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

Size ImageView::intrinsicContentSize() const {
  if (!image_) return {0, 0};
  return image_->size();
}

void ImageView::drawContent(GraphicsContext& context, const Rect& bounds) const {
  if (!image_) return;
  std::optional<Color> tint;
  if (image_->rendersAsTemplate()) tint = effectiveTintColor();
  context.drawImage(*image_, bounds, contentMode(), tint);
}

}  // namespace ui
