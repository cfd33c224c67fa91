#pragma once

#include <functional>
#include <memory>

#include "app/Styles/map_style.h"
#include "app/Styles/style_thumbnail.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace vendrosk {

// One style in the welcome page's grid: the style's thumbnail 100 high and as wide as its
// column with the name on a dark label in the middle, and a 3-wide outline that turns white
// (over 0.2 s) while the style is the selected one. A tap anywhere on it runs `onTap`; it shows
// no pressed state.
class OnboardingStyleCard : public ui::Button {
 public:
  static constexpr double kHeight = 100;
  static constexpr double kCornerRadius = 12;
  static constexpr double kOutlineWidth = 3;
  static constexpr double kSelectionSeconds = 0.2;

  OnboardingStyleCard(MapStyle style, bool isSelected, std::function<void()> onTap);

  const MapStyle& style() const { return style_; }
  bool isSelected() const { return isSelected_; }
  // A change of the selection animates the outline's colour.
  void setSelected(bool selected);

  // The parts, back to front: the clipped thumbnail, the name's backdrop holding the name, and
  // the outline (whose border is a stroke centred on the card's rounded edge).
  const std::shared_ptr<ui::View>& thumbnailClip() const { return thumbnailClip_; }
  const std::shared_ptr<StyleThumbnail>& thumbnail() const { return thumbnail_; }
  const std::shared_ptr<ui::View>& nameBackdrop() const { return nameBackdrop_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::View>& outline() const { return outline_; }

  double intrinsicHeightForWidth(double width) const override;
  void layoutSubviews() override;

 private:
  MapStyle style_;
  bool isSelected_;
  std::shared_ptr<StyleThumbnail> thumbnail_;
  std::shared_ptr<ui::View> thumbnailClip_;
  std::shared_ptr<ui::View> nameBackdrop_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::View> outline_;
};

}  // namespace vendrosk
