#pragma once

#include <functional>
#include <memory>

#include "app/Styles/map_style.h"
#include "app/Styles/style_thumbnail.h"
#include "platform/ui/control.h"
#include "platform/ui/declarative/material_view.h"
#include "platform/ui/declarative/shapes.h"
#include "platform/ui/declarative/stroked_shape_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vendrosk {

// One row of the style picker: the style's thumbnail, its name and, for the style in use, an
// "Active" line and a checkmark in the accent colour, on a dark material card outlined in the
// accent (selected) or faint white. The whole card is one plain button running `onTap`.
class FullscreenStyleCard : public ui::Control {
 public:
  static constexpr double kHeight = 72 + 2 * 12;

  FullscreenStyleCard(const MapStyle& style, bool isSelected, ui::Color accentColor,
                      std::function<void()> onTap);

  const MapStyle& style() const { return style_; }
  bool isSelected() const { return isSelected_; }

  // The parts, for the picker's tests and its layout.
  const std::shared_ptr<ui::declarative::WrapperView>& thumbnail() const { return thumbnailClip_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  // Null unless selected.
  const std::shared_ptr<ui::Label>& activeLabel() const { return activeLabel_; }
  const std::shared_ptr<ui::ImageView>& checkmark() const { return checkmark_; }
  const std::shared_ptr<ui::declarative::MaterialView>& background() const { return background_; }
  const std::shared_ptr<ui::declarative::RoundedRectangleStroke>& outline() const { return outline_; }

  ui::Size intrinsicContentSize() const override;
  void layoutSubviews() override;

 private:
  MapStyle style_;
  bool isSelected_;
  std::shared_ptr<ui::declarative::MaterialView> background_;
  std::shared_ptr<ui::declarative::WrapperView> thumbnailClip_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> activeLabel_;
  std::shared_ptr<ui::ImageView> checkmark_;
  std::shared_ptr<ui::declarative::RoundedRectangleStroke> outline_;
};

}  // namespace vendrosk
