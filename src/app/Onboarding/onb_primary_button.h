#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/declarative/drag_gesture.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/label.h"

namespace vendrosk {

// The full-width white capsule at the foot of every onboarding page. It sinks to 0.97 while a
// finger is on it (wherever the finger then lifts), and a tap fires a medium haptic and then runs
// the action. Its height is the title's plus 18 above and below; callers pad and fade it.
class OnbPrimaryButton : public ui::Control {
 public:
  static constexpr double kPressedScale = 0.97;
  static constexpr double kVerticalPadding = 18;

  OnbPrimaryButton(std::string title, std::function<void()> action);

  ui::declarative::State<bool> pressed{false};

  const std::shared_ptr<ui::Label>& titleLabel() const { return label_; }
  // What sinks while pressed: the label on its capsule.
  const std::shared_ptr<ui::View>& pressable() const { return content_; }
  // The white capsule, casting the button's white shadow.
  const std::shared_ptr<ui::View>& capsule() const { return capsule_; }

  ui::Size intrinsicContentSize() const override;
  void layoutSubviews() override;

 private:
  std::function<void()> action_;
  std::shared_ptr<ui::View> content_ = std::make_shared<ui::View>();
  std::shared_ptr<ui::View> capsule_ = std::make_shared<ui::View>();
  std::shared_ptr<ui::Label> label_;
  std::shared_ptr<ui::declarative::SimultaneousDragGesture> pressTracking_ =
      std::make_shared<ui::declarative::SimultaneousDragGesture>();
};

}  // namespace vendrosk
