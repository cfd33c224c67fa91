#pragma once

#include <functional>
#include <memory>

#include "app/Onboarding/onb_primary_button.h"
#include "app/Onboarding/onb_screenshot_frame.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/label.h"

namespace vendrosk {

// Page 2 of the onboarding: a framed picture of the car screen on black (at most 360 × 240),
// a car symbol beside the title, a subtitle and the button on. The block of picture, title and
// subtitle sits midway between the top and the button; its parts fade in 0.12 s apart.
class OnbCarPlayPage : public ui::View {
 public:
  static constexpr double kMaxScreenshotWidth = 360, kMaxScreenshotHeight = 240;

  explicit OnbCarPlayPage(std::function<void()> onContinue);

  ui::declarative::State<bool> imageVisible{false};
  ui::declarative::State<bool> titleVisible{false};
  ui::declarative::State<bool> subtitleVisible{false};
  ui::declarative::State<bool> buttonVisible{false};

  const std::shared_ptr<OnbScreenshotFrame>& screenshot() const { return screenshot_; }
  const std::shared_ptr<ui::View>& titleRow() const { return titleRow_; }
  const std::shared_ptr<ui::Label>& subtitleLabel() const { return subtitle_; }
  const std::shared_ptr<OnbPrimaryButton>& button() const { return button_; }

  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  std::shared_ptr<OnbScreenshotFrame> screenshot_;
  std::shared_ptr<ui::View> titleRow_ = std::make_shared<ui::View>();
  std::shared_ptr<ui::ImageView> carSymbol_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> subtitle_;
  std::shared_ptr<OnbPrimaryButton> button_;
  bool onScreen_ = false;
};

}  // namespace vendrosk
