#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/MapScreen/themed_panel.h"
#include "platform/location/location.h"
#include "platform/ui/label.h"
#include "platform/ui/stack_view.h"

namespace vendrosk {

// The head-up display in the top-left corner of the map: speed, compass point with course, and
// coordinates of the latest fix.
class GameHUDView : public ThemedPanel<ui::View> {
 public:
  static constexpr const char* kSpeedPlaceholder = "-- KM/H";
  static constexpr const char* kBearingPlaceholder = "\xE2\x80\x94";  // an em dash
  static constexpr const char* kCoordinatePlaceholder = "0.0000, 0.0000";

  explicit GameHUDView(const ui::Rect& frame = {});

  const std::shared_ptr<ui::Label> speedLabel = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> bearingLabel = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> coordLabel = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::StackView> stack = std::make_shared<ui::StackView>();

  void apply(const StyleTheme& theme) override;
  // Shows the fix; without a valid one (none, or negative accuracy) the placeholders.
  void update(const std::optional<location::Location>& location);

  void setUpConstraints() override;

 private:
  void setupViews();
};

}  // namespace vendrosk
