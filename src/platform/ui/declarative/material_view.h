#pragma once

#include "platform/ui/declarative/animation_presets.h"
#include "platform/ui/view.h"

namespace ui::declarative {

// The translucent materials a view may fill with.
enum class Material { ultraThin };

// A rounded rectangle filled with a material: what lies under it is blurred and a tint of the
// colour scheme laid over, so the map shows through softened.
class MaterialView : public View {
 public:
  MaterialView(Material material, ColorScheme scheme, double cornerRadius);

  Material material() const { return material_; }
  ColorScheme colorScheme() const { return scheme_; }
  double shapeCornerRadius() const { return cornerRadius_; }
  // The tint laid over the blur.
  Color tint() const;

  void drawContent(GraphicsContext& context, const Rect& bounds) const override;

 private:
  Material material_;
  ColorScheme scheme_;
  double cornerRadius_;
};

}  // namespace ui::declarative
