#pragma once

#include <memory>

#include "platform/ui/image_view.h"
#include "platform/ui/view.h"

namespace ui::declarative {

// The content casting one blurred shadow, as shadow() does, for opaque content whose drawing does
// not change: the shadow is blurred once per size into a picture (drawn at `pictureScale` pixels
// per point, the content included and hidden under the live content) that is then only
// composited. Scaling or fading the view, or anything around it, therefore costs no blur per
// frame; a shadow cast afresh from a scaled drawing is blurred again on every frame.
// The picture is painted at layout after a change of size while the view is in a window; laid out
// outside one (a page built ahead) it is painted when first drawn, or earlier through
// preparePicture(), so that its owner can spread the work over quiet frames.
class CachedShadowView : public View {
 public:
  CachedShadowView(std::shared_ptr<View> content, Color color, double opacity, double radius,
                   Size offset = {}, double pictureScale = 2);

  const std::shared_ptr<View>& content() const { return content_; }
  // The blurred picture under the content (empty until first drawn or prepared).
  const std::shared_ptr<ImageView>& shadowPicture() const { return picture_; }
  // Paints the picture for the present size unless it is already painted (laying the content out
  // first); false when there was nothing to do. Lets an owner do the work ahead, at a quiet time.
  bool preparePicture();
  Color shadowColor() const { return color_.withAlpha(opacity_); }
  double shadowRadius() const { return radius_; }
  Size shadowOffset() const { return offset_; }

  void layoutSubviews() override;

 private:
  class Picture;
  double margin() const;

  std::shared_ptr<View> content_;
  std::shared_ptr<ImageView> picture_;
  Color color_;
  double opacity_;
  double radius_;
  Size offset_;
  double pictureScale_;
  Size pictureSize_;
  bool stale_ = false;
};

}  // namespace ui::declarative
