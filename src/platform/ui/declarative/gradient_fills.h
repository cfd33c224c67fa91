#pragma once

#include <vector>

#include "platform/render/image.h"
#include "platform/render/path.h"
#include "platform/ui/declarative/shapes.h"

namespace ui::declarative {

// A circle filling its bounds' inscribed circle with a radial gradient around `center`: the first
// colour out to `startRadius`, then evenly spaced colours to the last one at `endRadius`, which
// carries on beyond. A radial gradient costs a great deal per pixel and a glow is often drawn
// every frame at a changing scale (a pulse): it is painted once into a picture at the view's size
// and whole pixels per point, which is then drawn like an image through the rest of the scaling.
class RadialGradientCircle : public View {
 public:
  RadialGradientCircle(std::vector<Color> colors, UnitPoint center, double startRadius, double endRadius);

  const std::vector<Color>& colors() const { return colors_; }
  double startRadius() const { return startRadius_; }
  double endRadius() const { return endRadius_; }

  void drawContent(GraphicsContext& context, const Rect& bounds) const override;
  bool drawsOneImage() const override { return true; }

 private:
  std::vector<Color> colors_;
  UnitPoint center_;
  double startRadius_;
  double endRadius_;
  // The painted gradient and the size and pixels per point it was painted at.
  mutable ImagePtr picture_;
  mutable Size pictureSize_;
  mutable double pictureScale_ = 0;
};

// An image (a symbol) painted with a linear gradient in place of a single colour: the gradient's
// evenly spaced colours run from `start` to `end` of the view's bounds, through the image's shape.
// The image is drawn at its own size in the centre.
class GradientForegroundImage : public View {
 public:
  GradientForegroundImage(ImagePtr image, std::vector<Color> colors, UnitPoint start, UnitPoint end);

  const ImagePtr& image() const { return image_; }
  const std::vector<Color>& colors() const { return colors_; }

  Size intrinsicContentSize() const override;
  void drawContent(GraphicsContext& context, const Rect& bounds) const override;
  bool drawsOneImage() const override { return true; }

 private:
  ImagePtr image_;
  std::vector<Color> colors_;
  UnitPoint start_;
  UnitPoint end_;
};

}  // namespace ui::declarative
