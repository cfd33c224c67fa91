#pragma once

#include <memory>

#include "platform/ui/image_view.h"
#include "platform/ui/view.h"

namespace vendrosk {

// The app's icon as a view: the bundle artwork "image3", else "AppIcon-60", filling the frame
// its user gives it (aspect kept, overflow left for the user's clip); without either, a white
// map symbol on a blue-purple-pink gradient.
class AppIconView : public ui::View {
 public:
  AppIconView();

  // The artwork shown, or null when the fallback is drawn.
  const std::shared_ptr<ui::ImageView>& artworkView() const { return artwork_; }
  // The fallback's parts (null while artwork is shown).
  const std::shared_ptr<ui::View>& fallbackGradient() const { return gradient_; }
  const std::shared_ptr<ui::ImageView>& fallbackSymbol() const { return symbol_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> artwork_;
  std::shared_ptr<ui::View> gradient_;
  std::shared_ptr<ui::ImageView> symbol_;
};

}  // namespace vendrosk
