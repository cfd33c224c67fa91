/*
 * Draws a rounded, blurred, translucent material tinted by the colour scheme and ignores touches,
 * so the views below it get them.
 */
#include "platform/ui/declarative/material_view.h"

#include "platform/render/graphics_context.h"
#include "platform/ui/system_colors.h"

namespace ui::declarative {

namespace {
// The thinnest material lets most of the background through.
constexpr double kUltraThinBlur = 10;
}  // namespace

MaterialView::MaterialView(Material material, ColorScheme scheme, double cornerRadius)
    : material_(material), scheme_(scheme), cornerRadius_(cornerRadius) {
  setUserInteractionEnabled(false);
}

Color MaterialView::tint() const {
  // Both schemes tint at 45% opacity: dark uses the sheet grey, light a near-white.
  return scheme_ == ColorScheme::dark ? kDarkSheetGrey.withAlpha(0.45) : Color::rgba(0.96, 0.96, 0.97, 0.45);
}

void MaterialView::drawContent(GraphicsContext& context, const Rect& bounds) const {
  context.fillMaterial(Path::roundedRect(bounds, cornerRadius_), tint(), kUltraThinBlur);
}

}  // namespace ui::declarative
