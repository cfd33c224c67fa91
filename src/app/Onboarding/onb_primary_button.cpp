/*
 * Builds the capsule button as a control that holds a non-interactive content view made of the
 * capsule and the label, so scaling the content never changes the control's touch area. Taps reach
 * the action through touchUpInside. Press feedback comes separately from a simultaneous drag
 * gesture that sets pressed, and pressed's observer scales the content. Layout makes the capsule
 * and the label fill the bounds and rounds the capsule into a pill.
 */
#include "app/Onboarding/onb_primary_button.h"

#include "app/Onboarding/onboarding_page_kit.h"
#include "platform/ui/declarative/animation_presets.h"
#include "platform/ui/haptics.h"

namespace vendrosk {

OnbPrimaryButton::OnbPrimaryButton(std::string title, std::function<void()> action)
    : action_(std::move(action)) {
  setDebugName("onboardingButton");
  label_ = std::make_shared<ui::Label>(std::move(title));
  label_->setFont(onboarding::rounded(18, ui::FontWeight::heavy));
  label_->setTextColor(ui::Color::black());
  label_->setTextAlignment(ui::TextAlignment::center);
  capsule_->setBackgroundColor(ui::Color::white());
  capsule_->layer().setShadowColor(ui::Color::white());
  capsule_->layer().setShadowOpacity(0.25);
  capsule_->layer().setShadowRadius(14);
  capsule_->layer().setShadowOffset({0, 6});
  content_->addSubview(capsule_);
  content_->addSubview(label_);
  // The control takes the touches; the drawing underneath only sinks.
  content_->setUserInteractionEnabled(false);
  addSubview(content_);

  addTarget(ui::ControlEvent::touchUpInside, [this](ui::Control&) {
    // The haptic comes before the action and plays even when no action was given.
    ui::ImpactFeedbackGenerator(ui::ImpactStyle::medium).impactOccurred();
    if (action_) action_();
  });
  // The observer holds only a weak reference to the content, so the state does not keep that view
  // alive; once the view is gone, changes to pressed do nothing.
  std::weak_ptr<ui::View> weakContent = content_;
  pressed.observe([weakContent](bool down) {
    if (auto content = weakContent.lock()) {
      const double scale = down ? kPressedScale : 1;
      content->setTransform(ui::AffineTransform::scale(scale, scale));
    }
  });
  // Because the drag gesture runs alongside the control's own touch handling, it does not take
  // away the touchUpInside that runs the action.
  pressTracking_->onChanged = [this] {
    ui::declarative::withAnimation(ui::declarative::easeOut(0.12), [this] { pressed.set(true); });
  };
  pressTracking_->onEnded = [this] {
    ui::declarative::withAnimation(ui::declarative::easeOut(0.18), [this] { pressed.set(false); });
  };
  addGestureRecognizer(pressTracking_);
}

ui::Size OnbPrimaryButton::intrinsicContentSize() const {
  // The width is left to whoever lays the button out; for example, a 22-point-tall label gives a
  // height of 22 + 2 × 18 = 58.
  return {ui::kNoIntrinsicMetric, label_->intrinsicContentSize().height + 2 * kVerticalPadding};
}

void OnbPrimaryButton::layoutSubviews() {
  Control::layoutSubviews();
  const ui::Rect b = bounds();
  content_->setFrame(b);
  capsule_->setFrame(b);
  // Half the height as the corner radius gives fully round ends; it is set again on every layout,
  // so it follows any change of height.
  capsule_->layer().setCornerRadius(b.height() / 2);
  label_->setFrame(b);
}

}  // namespace vendrosk
