#pragma once

#include "platform/render/path.h"
#include "platform/ui/view.h"

namespace ui::declarative {

// The outline of a rounded rectangle filling the view, stroked along its edge (half the line
// inside, half outside, as a shape's stroke is). Draws nothing else and takes no touches.
class RoundedRectangleStroke : public View {
 public:
  RoundedRectangleStroke(double cornerRadius, Color color, StrokeStyle style);

  double shapeCornerRadius() const { return cornerRadius_; }
  Color strokeColor() const { return color_; }
  const StrokeStyle& strokeStyle() const { return style_; }

  void drawContent(GraphicsContext& context, const Rect& bounds) const override;

 private:
  double cornerRadius_;
  Color color_;
  StrokeStyle style_;
};

}  // namespace ui::declarative
