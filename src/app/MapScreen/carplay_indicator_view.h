#pragma once

#include <memory>

#include "app/MapScreen/themed_panel.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vendrosk {

// The notification the car side posts when a car screen connects (true) or disconnects (false).
inline constexpr const char* kCarPlayConnectionChanged = "carPlayConnectionChanged";

// A small themed badge, a car symbol and the word "CarPlay", shown while a car screen is
// connected. Hidden when made.
class CarPlayIndicatorView : public ThemedPanel<ui::View> {
 public:
  explicit CarPlayIndicatorView(const ui::Rect& frame = {});

  const std::shared_ptr<ui::ImageView> iconView;
  const std::shared_ptr<ui::Label> label = std::make_shared<ui::Label>();

  void apply(const StyleTheme& theme) override;
  void setUpConstraints() override;

 private:
  void setupViews();
};

}  // namespace vendrosk
