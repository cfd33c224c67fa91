/*
 * Strokes the outline of a rounded rectangle that follows the view's bounds, using the stored
 * corner radius, colour and stroke style.
 */
#include "platform/ui/declarative/stroked_shape_view.h"

#include "platform/render/graphics_context.h"

namespace ui::declarative {

RoundedRectangleStroke::RoundedRectangleStroke(double cornerRadius, Color color, StrokeStyle style)
    : cornerRadius_(cornerRadius), color_(color), style_(std::move(style)) {
  setUserInteractionEnabled(false);
}

void RoundedRectangleStroke::drawContent(GraphicsContext& context, const Rect& bounds) const {
  context.stroke(Path::roundedRect(bounds, cornerRadius_), color_, style_);
}

}  // namespace ui::declarative
