#pragma once

#include <memory>

#include "app/Styles/map_style.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace vendrosk {

// The small picture that stands for a style wherever styles are listed: the style's artwork
// covering the frame (aspect kept, overflow left for the user's clip), or without artwork a
// diagonal gradient from the theme's background to its accent colour with the style's initial.
// It has no size of its own: users give it a frame and clip it to their shape.
class StyleThumbnail : public ui::View {
 public:
  explicit StyleThumbnail(const MapStyle& style);

  // The artwork shown, or null when the placeholder is drawn.
  const std::shared_ptr<ui::ImageView>& artworkView() const { return artwork_; }
  // The placeholder's parts (null while artwork is shown).
  const std::shared_ptr<ui::View>& placeholderGradient() const { return gradient_; }
  const std::shared_ptr<ui::Label>& placeholderInitial() const { return initial_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> artwork_;
  std::shared_ptr<ui::View> gradient_;
  std::shared_ptr<ui::Label> initial_;
};

}  // namespace vendrosk
