#pragma once

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/label.h"

namespace vendrosk {

// The first-run page until the onboarding flow takes its place: the app's name and one button
// that completes onboarding the way the flow does (default style stored, onboarding marked
// complete, the window switching on in a 0.4 s ease-in-out animation).
class OnboardingPlaceholderView : public ui::View {
 public:
  OnboardingPlaceholderView(ui::declarative::Binding<bool> isOnboardingComplete,
                            ui::declarative::Binding<bool> justFinishedOnboarding);

  const std::shared_ptr<ui::Label> titleLabel = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Button> continueButton = ui::Button::make(ui::ButtonType::custom);

  void completeOnboarding();
  void layoutSubviews() override;

 private:
  ui::declarative::Binding<bool> isOnboardingComplete_;
  ui::declarative::Binding<bool> justFinishedOnboarding_;
};

}  // namespace vendrosk
