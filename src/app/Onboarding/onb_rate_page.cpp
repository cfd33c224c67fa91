/*
 * Builds the rating page: a pink radial glow behind a gradient heart with a cached shadow, a
 * title, a subtitle and a button whose action asks for a store review before moving on.
 * heartPulsing's observer sets the glow's scale and opacity and the heart's scale together. The
 * constructor applies the resting values without animation; arrival sets heartPulsing inside a
 * repeating ease-in-out animation, and departure removes those animations. rateTapped logs an
 * event, asks for a review in the foreground window scene, then calls onContinue after
 * kContinueDelay.
 */
#include "app/Onboarding/onb_rate_page.h"

#include "app/Onboarding/onboarding_page_kit.h"
#include "kits/analytics/analytics.h"
#include "platform/foundation/localized_string.h"
#include "platform/graphics/system_colors.h"
#include "platform/render/image.h"
#include "platform/storekit/review_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/declarative/animation_presets.h"
#include "platform/ui/declarative/cached_shadow.h"
#include "platform/ui/declarative/shapes.h"
#include "platform/ui/declarative/window_scene.h"

namespace vendrosk {

namespace {
constexpr double kGapBelowHeart = 36, kSubtitleTopPadding = 12;
// The pulse takes the glow between scale 0.92 and 1.15 and opacity 0.55 and 0.9, and the heart
// between scale 0.95 and 1.05.
constexpr double kGlowPulse = 1.15, kGlowRest = 0.92, kGlowOpacityPulse = 0.9, kGlowOpacityRest = 0.55;
constexpr double kHeartPulse = 1.05, kHeartRest = 0.95;

ui::AffineTransform scaled(double s) {
  return ui::AffineTransform::scale(s, s);
}

}  // namespace

OnbRatePage::OnbRatePage(std::function<void()> onContinue) : onContinue_(std::move(onContinue)) {
  setDebugName("ratePage");
  setBackgroundColor(ui::Color::black());
  glow_ = std::make_shared<ui::declarative::RadialGradientCircle>(
      std::vector<ui::Color>{ui::kSystemPink.withAlpha(0.35), ui::Color::clear()},
      ui::declarative::UnitPoint{0.5, 0.5}, 10, 140);
  heart_ = std::make_shared<ui::declarative::GradientForegroundImage>(
      ui::Image::symbol("heart.fill", kHeartSize, ui::FontWeight::heavy),
      std::vector<ui::Color>{ui::Color::rgba(1, 0.3, 0.45), ui::Color::rgba(0.95, 0.1, 0.65)},
      ui::declarative::UnitPoint::topLeading(), ui::declarative::UnitPoint::bottomTrailing());
  heartShadow_ =
      std::make_shared<ui::declarative::CachedShadowView>(heart_, ui::kSystemPink, 0.55, 20, ui::Size{0, 6});
  heartGroup_->addSubview(glow_);
  heartGroup_->addSubview(heartShadow_);
  title_ = onboarding::pageText("onb_rate_title", onboarding::rounded(28, ui::FontWeight::heavy));
  subtitle_ = onboarding::pageText("onb_rate_subtitle", ui::Font::system(16, ui::FontWeight::medium), 0.75);
  button_ = std::make_shared<OnbPrimaryButton>(foundation::localizedString("onb_rate_cta"),
                                               [this] { rateTapped(); });
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{heartGroup_, title_, subtitle_, button_})
    addSubview(view);

  onboarding::showWhen(heartVisible, heartGroup_, 0.85);
  onboarding::showWhen(titleVisible, title_, 0.97);
  onboarding::showWhen(subtitleVisible, subtitle_);
  onboarding::showWhen(buttonVisible, button_);
  auto pulse = [this](bool on) {
    glow_->setTransform(scaled(on ? kGlowPulse : kGlowRest));
    glow_->setAlpha(on ? kGlowOpacityPulse : kGlowOpacityRest);
    heartShadow_->setTransform(scaled(on ? kHeartPulse : kHeartRest));
  };
  // Applying the resting values at once means the first animated change runs from rest to pulse
  // instead of from the untransformed size.
  ui::performWithoutAnimation([&] { pulse(false); });
  heartPulsing.observe(pulse);
}

void OnbRatePage::didMoveToWindow() {
  const bool onScreen = window() != nullptr;
  if (onScreen == onScreen_) return;
  onScreen_ = onScreen;
  if (!onScreen) {
    glow_->removeAllAnimations();
    heartShadow_->removeAllAnimations();
    return;
  }
  onboarding::reveal(heartVisible, 0);
  onboarding::reveal(titleVisible, 0.14);
  onboarding::reveal(subtitleVisible, 0.28);
  onboarding::reveal(buttonVisible, 0.42);
  ui::declarative::withAnimation(ui::declarative::repeatForever(ui::declarative::easeInOut(kPulseDuration)),
                                 [this] { heartPulsing.set(true); });
}

void OnbRatePage::rateTapped() {
  analytics::Analytics::logEvent("onboarding_rate_tapped");
  // The review is requested only when a foreground active scene exists and reports itself as a
  // window scene; otherwise the request is skipped, but the page still moves on.
  if (const auto scene = ui::Application::shared().firstForegroundActiveScene();
      scene && scene->isWindowScene()) {
    const auto* windowScene = dynamic_cast<const ui::declarative::WindowScene*>(scene.get());
    // When the cast to WindowScene fails, the fixed "window scene" string is passed in place of an
    // identifier.
    storekit::StoreReviewController::requestReview(windowScene ? windowScene->identifier() : "window scene");
  }
  // The call to onContinue waits kContinueDelay whether or not a review was requested.
  continueTimers_.after(kContinueDelay, [this] {
    if (onContinue_) onContinue_();
  });
}

void OnbRatePage::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  const double buttonHeight = button_->intrinsicContentSize().height;
  const double buttonTop = onboarding::placeAbove(*button_, b, b.maxY() - 60, 28, buttonHeight);

  const double titleHeight = title_->intrinsicHeightForWidth(b.width() - 56);
  const double subtitleHeight = subtitle_->intrinsicHeightForWidth(b.width() - 56);
  // For example, with a 68-point title and a 40-point subtitle, the block is kGlowSide + 36 + 68 +
  // 12 + 40 points tall.
  const double block = kGlowSide + kGapBelowHeart + titleHeight + kSubtitleTopPadding + subtitleHeight;
  // The block is centred in the space above the button; when it does not fit, it starts at the top
  // edge.
  double y = b.minY() + std::max(0.0, (buttonTop - b.minY() - block) / 2);
  heartGroup_->setFrame(ui::Rect::make(b.midX() - kGlowSide / 2, y, kGlowSide, kGlowSide));
  glow_->setFrame(ui::Rect::make(0, 0, kGlowSide, kGlowSide));
  // The heart is centred in the square group, so the glow and the heart share a centre and both
  // scale about it.
  heartShadow_->setFrame(
      ui::Rect::make((kGlowSide - kHeartSize) / 2, (kGlowSide - kHeartSize) / 2, kHeartSize, kHeartSize));
  y += kGlowSide + kGapBelowHeart;
  title_->setFrame(ui::Rect::make(b.minX() + 28, y, b.width() - 56, titleHeight));
  y += titleHeight + kSubtitleTopPadding;
  subtitle_->setFrame(ui::Rect::make(b.minX() + 28, y, b.width() - 56, subtitleHeight));
}

}  // namespace vendrosk
