/*
 * Lays out and runs the two-page first-run flow: a black background, a strip twice the view's
 * width that holds the style page and the instructions page, and a floating Next button. The
 * selectedStyle state is bound into the style page, whose card taps write it. Its observer then
 * updates the outlines. Next stores the choice and animates currentPage to 1, whose observer moves
 * the strip and fades the button out. The instructions page's callback finishes the flow.
 */
#include "app/Onboarding/onboarding_view.h"

#include "app/App/settings_keys.h"
#include "app/Onboarding/onboarding_page_kit.h"
#include "app/Styles/style_catalogue.h"
#include "kits/analytics/analytics.h"
#include "platform/foundation/localized_string.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/declarative/animation_presets.h"
#include "platform/ui/window.h"

namespace vendrosk {

namespace {
// Insets inside the Next button's white fill; a radius of 25 with clipping on rounds its ends.
constexpr double kNextPaddingX = 24, kNextPaddingY = 12, kNextCornerRadius = 25;
}  // namespace

OnboardingView::OnboardingView(ui::declarative::Binding<bool> isOnboardingComplete)
    : selectedStyle(allStyles().front()), isOnboardingComplete_(std::move(isOnboardingComplete)) {
  background_ = std::make_shared<ui::View>();
  background_->setBackgroundColor(ui::Color::black());
  addSubview(background_);

  // Every callback below captures this weak handle, and only the view owns alive_. Once the view
  // is destroyed the lock yields null and the callback returns without touching this.
  std::weak_ptr<bool> alive = alive_;
  stylePage_ =
      std::make_shared<StyleSelectionPage>(selectedStyle.binding(), StyleSelectionPage::twoFlexibleColumns());
  instructionsPage_ = std::make_shared<InstructionsPage>([this, alive] {
    if (alive.lock()) finishOnboarding();
  });
  strip_ = std::make_shared<ui::View>();
  strip_->addSubview(stylePage_);
  strip_->addSubview(instructionsPage_);
  addSubview(strip_);

  next_ = ui::Button::make(ui::ButtonType::system);
  next_->setDebugName("nextButton");
  next_->setTitle(foundation::localizedString("onboarding_next"));
  next_->titleLabel()->setFont(ui::Font::system(16, ui::FontWeight::semibold));
  next_->setTitleColor(ui::Color::black());
  next_->setContentEdgeInsets({kNextPaddingY, kNextPaddingX, kNextPaddingY, kNextPaddingX});
  next_->setBackgroundColor(ui::Color::white());
  next_->layer().setCornerRadius(kNextCornerRadius);
  next_->setClipsToBounds(true);
  next_->addTarget(ui::ControlEvent::touchUpInside, [this, alive](ui::Control&) {
    if (alive.lock()) continueToInstructions();
  });
  addSubview(next_);

  // The observers are registered last, after every subview they reach exists.
  selectedStyle.observe([this, alive](const MapStyle&) {
    if (alive.lock()) stylePage_->selectionChanged();
  });
  currentPage.observe([this, alive](int page) {
    if (alive.lock()) pageChanged(page);
  });
}

OnboardingView::~OnboardingView() {
  *alive_ = false;
}

std::shared_ptr<ui::Button> OnboardingView::nextButton() const {
  // After pageChanged has removed the button from this view, next_ still holds it, but callers get
  // null.
  return next_ && next_->superview() == this ? next_ : nullptr;
}

void OnboardingView::continueToInstructions() {
  const MapStyle& style = selectedStyle.get();
  analytics::Analytics::logEvent("map_style_selected",
                                 analytics::Parameters{{"style_name", style.name}, {"style_url", style.url}});
  foundation::UserDefaults::standard().set(settings_key::kSelectedMapStyle, style.url);
  // Only the page change is wrapped in the animation; the strip itself is moved by the currentPage
  // observer through pageChanged.
  ui::declarative::withAnimation(ui::declarative::easeInOut(kSlideSeconds), [this] { currentPage.set(1); });
}

void OnboardingView::finishOnboarding() {
  analytics::Analytics::logEvent("onboarding_completed",
                                 analytics::Parameters{{"selected_style", selectedStyle.get().name}});
  foundation::UserDefaults::standard().set(settings_key::kHasCompletedOnboarding, true);
  // The presenter may drop this view as the binding changes: the write runs on a copy.
  auto binding = isOnboardingComplete_;
  binding.set(true);
}

void OnboardingView::pageChanged(int page) {
  placeStrip();
  // The superview check keeps a later change away from page 0 from starting a second fade.
  if (page != 0 && next_->superview() == this) {
    // The button exists only on the first page: it fades out with the slide and then leaves.
    next_->setUserInteractionEnabled(false);
    ui::declarative::withAnimation(
        ui::declarative::easeInOut(kSlideSeconds), [this] { next_->setAlpha(0); },
        [button = std::weak_ptr(next_)](bool) {
          if (auto b = button.lock()) b->removeFromSuperview();
        });
  }
  // Page 0 logs nothing here; the view event is logged only on the instructions page.
  if (page == 1) {
    analytics::Analytics::logEvent("onboarding_instructions_viewed",
                                   analytics::Parameters{{"selected_style", selectedStyle.get().name}});
  }
}

void OnboardingView::placeStrip() {
  const ui::Rect b = bounds();
  // Page 1 on a 390-wide view puts the strip at x = -390, so the instructions page, placed at x =
  // 390 inside it, fills the view.
  strip_->setFrame(ui::Rect::make(-currentPage.get() * b.width(), 0, 2 * b.width(), b.height()));
}

void OnboardingView::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  // The black reaches under the status bar and the home indicator.
  background_->setFrame(onboarding::underSafeArea(*this));
  placeStrip();
  stylePage_->setFrame(ui::Rect::make(0, 0, b.width(), b.height()));
  instructionsPage_->setFrame(ui::Rect::make(b.width(), 0, b.width(), b.height()));
  const ui::Size next = next_->intrinsicContentSize();
  // Pinned to the bottom-right corner: a 100 × 44 button in a 390 × 844 view lands at (258, 750).
  next_->setFrame(ui::Rect::make(b.width() - kNextMarginX - next.width,
                                 b.height() - kNextMarginBottom - next.height, next.width, next.height));
}

void OnboardingView::didMoveToWindow() {
  const bool onScreen = window() != nullptr;
  // Only a change in window presence counts, so each arrival in a window logs a start, including a
  // return after leaving.
  if (onScreen == onScreen_) return;
  onScreen_ = onScreen;
  if (onScreen) analytics::Analytics::logEvent("onboarding_started");
}

}  // namespace vendrosk
