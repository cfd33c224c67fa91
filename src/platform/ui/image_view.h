#pragma once

#include "platform/render/image.h"
#include "platform/ui/view.h"

namespace ui {

// Shows an image in its bounds by the view's content mode; template images (symbols) take the
// effective tint colour, images in always-original mode keep their own colours.
class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(ImagePtr image);

  const ImagePtr& image() const { return image_; }
  void setImage(ImagePtr image);

  Size intrinsicContentSize() const override;
  void drawContent(GraphicsContext& context, const Rect& bounds) const override;
  bool drawsOneImage() const override { return true; }

 private:
  ImagePtr image_;
};

}  // namespace ui
