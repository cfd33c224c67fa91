#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Onboarding/onb_primary_button.h"
#include "platform/ui/declarative/shapes.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/declarative/view_timers.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vendrosk {

// Page 0 of the onboarding: the styles' artwork cross-fading full screen under dark gradients,
// a large title, a subtitle and the button on. The texts fade in one after another when the page
// comes on screen; 1.5 s later the artwork starts changing, every 4.5 s, each change a 0.7 s
// cross-fade, wrapping from the last picture to the first. With fewer than two pictures nothing
// changes, and without any a grey diagonal gradient stands in.
class OnbHeroPage : public ui::View {
 public:
  static constexpr int kHighestArtworkNumber = 20;
  static constexpr double kCarouselStart = 1.5, kCarouselInterval = 4.5, kCrossFade = 0.7;

  explicit OnbHeroPage(std::function<void()> onContinue);

  // "style_1" … "style_20", those the bundle has, in number order.
  static std::vector<std::string> heroImageNames();

  ui::declarative::State<int> currentIndex{0};
  ui::declarative::State<bool> titleVisible{false};
  ui::declarative::State<bool> subtitleVisible{false};
  ui::declarative::State<bool> buttonVisible{false};
  const std::vector<std::string>& images() const { return images_; }

  // One view per picture, in `images` order (empty without artwork, when the gradient shows).
  const std::vector<std::shared_ptr<ui::ImageView>>& artworkViews() const { return artwork_; }
  const std::shared_ptr<ui::View>& fallbackGradient() const { return fallback_; }
  const std::shared_ptr<ui::View>& titleView() const { return title_; }
  const std::shared_ptr<ui::Label>& subtitleLabel() const { return subtitle_; }
  const std::shared_ptr<OnbPrimaryButton>& button() const { return button_; }
  const ui::declarative::ViewTimers& timers() const { return timers_; }

  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  void startCarousel();
  void advanceCarousel();

  std::vector<std::string> images_;
  std::shared_ptr<ui::View> artworkLayer_ = std::make_shared<ui::View>();
  std::vector<std::shared_ptr<ui::ImageView>> artwork_;
  std::shared_ptr<ui::View> fallback_;
  std::shared_ptr<ui::View> shade_;
  std::shared_ptr<ui::View> topBand_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::View> title_;
  std::shared_ptr<ui::Label> subtitle_;
  std::shared_ptr<OnbPrimaryButton> button_;
  ui::declarative::ViewTimers timers_;
  bool onScreen_ = false;
};

// The shade over full-screen pictures: black at 0.05, 0.45 and 0.92 from top to bottom.
std::shared_ptr<ui::View> makePictureShade();

}  // namespace vendrosk
