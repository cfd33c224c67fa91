#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/image.h"
#include "platform/ui/control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace ui {

enum class ButtonType { system, custom };

// A control with a title and an image per state, laid out side by side (image first) and
// centred inside the content insets. A system button draws its title and template image in
// the tint colour unless a title colour is set.
class Button : public Control {
 public:
  explicit Button(ButtonType type = ButtonType::system);
  static std::shared_ptr<Button> make(ButtonType type = ButtonType::system) {
    return std::make_shared<Button>(type);
  }

  ButtonType buttonType() const { return type_; }

  // Per-state values fall back to the normal state's.
  void setTitle(std::optional<std::string> title, ControlState state = ControlState::normal);
  std::optional<std::string> title(ControlState state = ControlState::normal) const;
  std::optional<std::string> currentTitle() const { return title(state()); }
  void setTitleColor(std::optional<Color> color, ControlState state = ControlState::normal);
  std::optional<Color> titleColor(ControlState state = ControlState::normal) const;
  void setImage(ImagePtr image, ControlState state = ControlState::normal);
  ImagePtr image(ControlState state = ControlState::normal) const;

  // The label and image view showing the current state (font: titleLabel()->setFont).
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

  EdgeInsets contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(const EdgeInsets& insets);
  // Gap between image and title when both are shown.
  static constexpr double kImageTitleSpacing = 4;

  Size intrinsicContentSize() const override;
  void layoutSubviews() override;
  void tintColorDidChange() override;

 protected:
  void stateDidChange() override;

 private:
  void refreshContent();
  ButtonType type_;
  std::map<ControlState, std::optional<std::string>> titles_;
  std::map<ControlState, Color> titleColors_;
  std::map<ControlState, ImagePtr> images_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<ImageView> imageView_;
  EdgeInsets contentInsets_;
};

}  // namespace ui
