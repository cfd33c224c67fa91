#pragma once

#include <memory>

#include "app/MapScreen/themed_panel.h"
#include "app/Styles/map_style.h"
#include "platform/ui/control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vendrosk {

// The pill at the top right of the map showing the style in use: thumbnail (or the style's
// initial on its accent colour), name and an up-down chevron. The whole pill is the control.
class StylePreviewPillView : public ThemedPanel<ui::Control> {
 public:
  explicit StylePreviewPillView(const ui::Rect& frame = {});

  const std::shared_ptr<ui::ImageView> thumbnail = std::make_shared<ui::ImageView>();
  const std::shared_ptr<ui::Label> thumbnailPlaceholderLabel = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> nameLabel = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::ImageView> chevron;

  // Fills the pill for a style.
  void updateStylePill(const MapStyle& style);
  // Colours and font from a theme.
  void apply(const StyleTheme& theme) override;

  void setHighlighted(bool highlighted) override;
  void setUpConstraints() override;

 private:
  void setupViews();
};

}  // namespace vendrosk
