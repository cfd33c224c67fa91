#pragma once

#include <functional>
#include <memory>

#include "app/Onboarding/onb_primary_button.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vendrosk {

// Page 1 of the onboarding: the Western design navigating a route, full screen and slowly
// zooming in and out (1.0 to 1.12 in 7 s and back, for as long as the page is shown), under a
// dark shade, with a title, a subtitle and the button on, fading in one after another.
// Without "onboarding_western_route" the picture is "western", without that a grey gradient.
class OnbNavigationPage : public ui::View {
 public:
  static constexpr double kZoomedScale = 1.12, kZoomDuration = 7;

  explicit OnbNavigationPage(std::function<void()> onContinue);

  ui::declarative::State<bool> titleVisible{false};
  ui::declarative::State<bool> subtitleVisible{false};
  ui::declarative::State<bool> buttonVisible{false};
  ui::declarative::State<double> bgScale{1.0};

  // The zooming background: the picture (null when the gradient stands in) inside it.
  const std::shared_ptr<ui::View>& background() const { return background_; }
  const std::shared_ptr<ui::ImageView>& picture() const { return picture_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::View>& titleView() const { return title_; }
  const std::shared_ptr<ui::Label>& subtitleLabel() const { return subtitle_; }
  const std::shared_ptr<OnbPrimaryButton>& button() const { return button_; }

  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  std::shared_ptr<ui::View> background_ = std::make_shared<ui::View>();
  std::shared_ptr<ui::ImageView> picture_;
  std::shared_ptr<ui::View> shade_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::View> title_;
  std::shared_ptr<ui::Label> subtitle_;
  std::shared_ptr<OnbPrimaryButton> button_;
  bool onScreen_ = false;
};

}  // namespace vendrosk
