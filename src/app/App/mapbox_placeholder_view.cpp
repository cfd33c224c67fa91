/*
 * Builds the launch splash: optional full-screen artwork, the app icon wrapped in a clip, a white
 * glow and a black drop shadow, and a hidden progress bar under it. The `pulsing` state drives the
 * clip's scale and the glow's opacity and radius. `didMoveToWindow` sets it inside a repeating
 * ease-in-out animation and starts the configured task when the view appears, then cancels both
 * when it leaves. Layout centres the icon, places the bar below it and sizes the fill from the
 * clamped progress.
 */
#include "app/App/mapbox_placeholder_view.h"

#include <algorithm>

#include "platform/render/image.h"
#include "platform/ui/declarative/animation_presets.h"

namespace vendrosk {

namespace {
// Glow opacity and radius at rest and at the peak of a pulse.
constexpr double kGlowOpacityRest = 0.18, kGlowOpacityPulse = 0.45;
constexpr double kGlowRadiusRest = 14, kGlowRadiusPulse = 28;
}  // namespace

MapboxPlaceholderView::MapboxPlaceholderView() {
  setBackgroundColor(ui::Color::black());
  setClipsToBounds(true);
  if (auto image = ui::Image::named("style_3")) {
    artwork_ = std::make_shared<ui::ImageView>(image);
    artwork_->setContentMode(ui::ContentMode::scaleAspectFill);
    addSubview(artwork_);
  }
  icon_ = std::make_shared<AppIconView>();
  // Wrappers nest from the inside out (clip around the icon, glow around the clip, shadow around
  // the glow), so only the outermost is added as a subview.
  clip_ = ui::declarative::clipShape(icon_, kIconCornerRadius);
  glow_ = ui::declarative::shadow(clip_, ui::Color::white(), kGlowOpacityRest, kGlowRadiusRest);
  dropShadow_ = ui::declarative::shadow(glow_, ui::Color::black(), 0.4, 18, {0, 8});
  addSubview(dropShadow_);
  progressTrack_ = std::make_shared<ui::View>();
  progressTrack_->setBackgroundColor(ui::Color::white().withAlpha(0.25));
  // Half the height rounds the ends fully; clipping keeps the fill inside that rounded shape.
  progressTrack_->layer().setCornerRadius(kProgressHeight / 2);
  progressTrack_->setClipsToBounds(true);
  progressTrack_->setHidden(true);
  progressTrack_->setDebugName("preparationProgress");
  progressFill_ = std::make_shared<ui::View>();
  progressFill_->setBackgroundColor(ui::Color::white());
  progressTrack_->addSubview(progressFill_);
  addSubview(progressTrack_);

  // The observer captures weak pointers rather than `this`, so a notification after the wrappers
  // are gone does nothing.
  std::weak_ptr<ui::declarative::WrapperView> clip = clip_, glow = glow_;
  pulsing.observe([clip, glow](bool on) {
    auto c = clip.lock();
    auto g = glow.lock();
    if (!c || !g) return;
    c->setTransform(on ? ui::AffineTransform::scale(kPulseScale, kPulseScale)
                       : ui::AffineTransform::identity());
    g->layer().setShadowOpacity(on ? kGlowOpacityPulse : kGlowOpacityRest);
    g->layer().setShadowRadius(on ? kGlowRadiusPulse : kGlowRadiusRest);
  });
}

MapboxPlaceholderView::~MapboxPlaceholderView() = default;

void MapboxPlaceholderView::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  if (artwork_) artwork_->setFrame(b);
  // Icon centred: with bounds 390 wide, x is 195 − 80 = 115.
  dropShadow_->setFrame(
      ui::Rect::make(b.midX() - kIconSide / 2, b.midY() - kIconSide / 2, kIconSide, kIconSide));
  // The bar's top sits kProgressGap below the icon's bottom edge: centre y + 80 + 48.
  progressTrack_->setFrame(ui::Rect::make(b.midX() - kProgressWidth / 2,
                                          b.midY() + kIconSide / 2 + kProgressGap, kProgressWidth,
                                          kProgressHeight));
  // Fill width follows progress_: 0.5 gives 100 of the 200 points.
  progressFill_->setFrame(ui::Rect::make(0, 0, kProgressWidth * progress_, kProgressHeight));
}

void MapboxPlaceholderView::setPreparationProgress(std::optional<double> fraction) {
  progressTrack_->setHidden(!fraction);
  // Clamped so 1.3 fills 200 points rather than 260; nullopt both hides the track and resets the
  // fill to 0.
  progress_ = fraction ? std::clamp(*fraction, 0.0, 1.0) : 0.0;
  setNeedsLayout();
}

void MapboxPlaceholderView::didMoveToWindow() {
  const bool onScreen = window() != nullptr;
  // Only a real change between on and off screen acts, so repeated calls neither restart the
  // animation nor start a second task.
  if (onScreen == onScreen_) return;
  onScreen_ = onScreen;
  if (onScreen) {
    ui::declarative::withAnimation(ui::declarative::repeatForever(ui::declarative::easeInOut(kPulseDuration)),
                                   [this] { pulsing.set(true); });
    // Without a factory, no task is started.
    if (taskFactory_) task_ = taskFactory_();
  } else {
    // Leaving the screen ends the task and the breathing with the view.
    task_.cancel();
    // Animations are removed from both wrappers; the `pulsing` state itself is not reset here.
    clip_->removeAllAnimations();
    glow_->removeAllAnimations();
  }
}

}  // namespace vendrosk
