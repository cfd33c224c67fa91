#pragma once

#include <memory>

#include "app/Styles/map_style.h"
#include "app/Styles/style_thumbnail.h"
#include "platform/ui/declarative/cached_shadow.h"
#include "platform/ui/declarative/geometry_reader.h"
#include "platform/ui/declarative/shapes.h"
#include "platform/ui/label.h"

namespace vendrosk {

// A large card of the onboarding style pager: the style's thumbnail on top, at most as high as
// the card is wide, and its name below on black in a panel `panelHeight` high; the card is
// rounded (28), outlined in the theme's accent colour and casts an accent shadow.
class OnbVerticalStyleCard : public ui::View {
 public:
  static constexpr double kCornerRadius = 28;

  OnbVerticalStyleCard(const MapStyle& style, double panelHeight);

  const MapStyle& style() const { return style_; }
  const std::shared_ptr<StyleThumbnail>& thumbnail() const { return thumbnail_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return name_; }
  const std::shared_ptr<ui::View>& namePanel() const { return panel_; }
  // The rounded clip with its outline, and the accent shadow under it.
  const std::shared_ptr<ui::declarative::WrapperView>& clip() const { return clip_; }
  const std::shared_ptr<ui::declarative::CachedShadowView>& cardShadow() const { return shadow_; }

  void layoutSubviews() override;

 private:
  void place(ui::Size size);

  MapStyle style_;
  double panelHeight_;
  std::shared_ptr<StyleThumbnail> thumbnail_;
  std::shared_ptr<ui::View> thumbnailClip_ = std::make_shared<ui::View>();
  std::shared_ptr<ui::View> panel_ = std::make_shared<ui::View>();
  std::shared_ptr<ui::Label> name_;
  std::shared_ptr<ui::declarative::GeometryReader> reader_;
  std::shared_ptr<ui::declarative::WrapperView> clip_;
  std::shared_ptr<ui::declarative::CachedShadowView> shadow_;
};

}  // namespace vendrosk
