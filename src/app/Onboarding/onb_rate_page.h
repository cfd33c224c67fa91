#pragma once

#include <functional>
#include <memory>

#include "app/Onboarding/onb_primary_button.h"
#include "platform/ui/declarative/cached_shadow.h"
#include "platform/ui/declarative/gradient_fills.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/declarative/view_timers.h"
#include "platform/ui/label.h"

namespace vendrosk {

// Page 3 of the onboarding: a large heart pulsing over a pink glow, a title, a subtitle and the
// rating button. A tap logs "onboarding_rate_tapped", asks for the rating prompt in the
// foreground window scene and goes on 0.5 s later whatever the prompt did.
class OnbRatePage : public ui::View {
 public:
  static constexpr double kContinueDelay = 0.5, kPulseDuration = 1.4;
  static constexpr double kGlowSide = 280, kHeartSize = 96;

  explicit OnbRatePage(std::function<void()> onContinue);

  ui::declarative::State<bool> heartVisible{false};
  ui::declarative::State<bool> titleVisible{false};
  ui::declarative::State<bool> subtitleVisible{false};
  ui::declarative::State<bool> buttonVisible{false};
  ui::declarative::State<bool> heartPulsing{false};

  // The button's action.
  void rateTapped();

  const std::shared_ptr<ui::View>& heartGroup() const { return heartGroup_; }
  const std::shared_ptr<ui::declarative::RadialGradientCircle>& glow() const { return glow_; }
  // The heart inside its pink shadow (the shadow view is what pulses).
  const std::shared_ptr<ui::declarative::GradientForegroundImage>& heart() const { return heart_; }
  const std::shared_ptr<ui::declarative::CachedShadowView>& heartShadow() const { return heartShadow_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }
  const std::shared_ptr<ui::Label>& subtitleLabel() const { return subtitle_; }
  const std::shared_ptr<OnbPrimaryButton>& button() const { return button_; }

  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  std::function<void()> onContinue_;
  std::shared_ptr<ui::View> heartGroup_ = std::make_shared<ui::View>();
  std::shared_ptr<ui::declarative::RadialGradientCircle> glow_;
  std::shared_ptr<ui::declarative::GradientForegroundImage> heart_;
  std::shared_ptr<ui::declarative::CachedShadowView> heartShadow_;
  std::shared_ptr<ui::Label> title_;
  std::shared_ptr<ui::Label> subtitle_;
  std::shared_ptr<OnbPrimaryButton> button_;
  // The delayed continue belongs to the tap, not to the page being on screen: it runs even
  // while the page fades out, as the queue would run it.
  ui::declarative::ViewTimers continueTimers_;
  bool onScreen_ = false;
};

}  // namespace vendrosk
