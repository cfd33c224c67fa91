/*
 * Draws the placeholder first-run page: a black background, the app's display name as a large
 * title, and a white continue button near the bottom. Tapping the button runs
 * `completeOnboarding`, which writes the first catalogue style and the completion flag to user
 * defaults before flipping both bindings inside one animation, so anyone observing the bindings
 * finds the stored settings already in place.
 */
#include "app/App/onboarding_placeholder_view.h"

#include "app/App/settings_keys.h"
#include "app/Styles/style_catalogue.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/localized_string.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/declarative/animation_presets.h"

namespace vendrosk {

namespace {
// Tries the display name, then the bundle name, taking the first that holds a string; a key with a
// non-string value is passed over, and with neither the fixed name is used.
std::string displayName() {
  for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
    if (auto value = foundation::Bundle::main().infoValue(key)) {
      if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    }
  }
  return "Vendrosk";
}
}  // namespace

OnboardingPlaceholderView::OnboardingPlaceholderView(ui::declarative::Binding<bool> isOnboardingComplete,
                                                     ui::declarative::Binding<bool> justFinishedOnboarding)
    : isOnboardingComplete_(std::move(isOnboardingComplete)),
      justFinishedOnboarding_(std::move(justFinishedOnboarding)) {
  setBackgroundColor(ui::Color::black());
  titleLabel->setText(displayName());
  titleLabel->setFont(ui::Font::system(34, ui::FontWeight::heavy));
  titleLabel->setTextAlignment(ui::TextAlignment::center);
  addSubview(titleLabel);

  continueButton->setTitle(foundation::localizedString("onboarding_get_started"));
  continueButton->titleLabel()->setFont(ui::Font::system(17, ui::FontWeight::bold));
  continueButton->setTitleColor(ui::Color::black());
  continueButton->setBackgroundColor(ui::Color::white());
  continueButton->layer().setCornerRadius(14);
  continueButton->setDebugName("continueButton");
  continueButton->addTarget(ui::ControlEvent::touchUpInside, [this](ui::Control&) { completeOnboarding(); });
  addSubview(continueButton);
}

void OnboardingPlaceholderView::completeOnboarding() {
  auto& defaults = foundation::UserDefaults::standard();
  // allStyles() must not be empty: front() on an empty catalogue is undefined.
  defaults.set(settings_key::kSelectedMapStyle, allStyles().front().url);
  defaults.set(settings_key::kHasCompletedOnboarding, true);
  // Copies of the bindings are set inside the animation block rather than the members themselves.
  auto complete = isOnboardingComplete_;
  auto justFinished = justFinishedOnboarding_;
  ui::declarative::withAnimation(ui::declarative::easeInOut(0.4), [&] {
    // justFinished is set before complete, so an observer reacting to completion already sees the
    // just-finished flag.
    justFinished.set(true);
    complete.set(true);
  });
}

void OnboardingPlaceholderView::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  // Title inset 24 points on each side, a little above centre: with height 800 it spans y 340 to
  // 384.
  titleLabel->setFrame(ui::Rect::make(b.minX() + 24, b.midY() - 60, b.width() - 48, 44));
  // Button 56 tall, inset 24 from the sides and bottom: its bottom edge is at maxY − 24.
  continueButton->setFrame(ui::Rect::make(b.minX() + 24, b.maxY() - 24 - 56, b.width() - 48, 56));
}

}  // namespace vendrosk
