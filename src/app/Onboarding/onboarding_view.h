#pragma once

#include <memory>

#include "app/Onboarding/instructions_page.h"
#include "app/Onboarding/style_selection_page.h"
#include "app/Styles/map_style.h"
#include "platform/ui/button.h"
#include "platform/ui/declarative/state.h"

namespace vendrosk {

// The short first-run flow: a welcome page where the user picks a map style from a grid, and a
// page of instructions that ends the flow. The two pages sit side by side and the flow shows
// one of them; the floating Next button stores the chosen style and slides to the second page,
// from which there is no way back. Finishing records that onboarding is complete and flips the
// presenter's binding; what follows is the presenter's choice. Black, in the dark scheme.
class OnboardingView : public ui::View {
 public:
  static constexpr double kSlideSeconds = 0.3;
  static constexpr double kNextMarginX = 32, kNextMarginBottom = 50;

  // Opens on the welcome page with the first catalogue style selected.
  explicit OnboardingView(ui::declarative::Binding<bool> isOnboardingComplete);
  ~OnboardingView() override;

  ui::declarative::State<int> currentPage{0};
  ui::declarative::State<MapStyle> selectedStyle;

  // Next: logs and stores the selection, then slides to the instructions.
  void continueToInstructions();
  // Get started: records completion and sets the presenter's binding.
  void finishOnboarding();

  const std::shared_ptr<ui::View>& background() const { return background_; }
  // The strip holding both pages; its offset shows the current one.
  const std::shared_ptr<ui::View>& pageStrip() const { return strip_; }
  const std::shared_ptr<StyleSelectionPage>& styleSelectionPage() const { return stylePage_; }
  const std::shared_ptr<InstructionsPage>& instructionsPage() const { return instructionsPage_; }
  // Null once the flow has left the first page and the button has faded out.
  std::shared_ptr<ui::Button> nextButton() const;

  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  void placeStrip();
  void pageChanged(int page);

  ui::declarative::Binding<bool> isOnboardingComplete_;
  std::shared_ptr<ui::View> background_;
  std::shared_ptr<ui::View> strip_;
  std::shared_ptr<StyleSelectionPage> stylePage_;
  std::shared_ptr<InstructionsPage> instructionsPage_;
  std::shared_ptr<ui::Button> next_;
  bool onScreen_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vendrosk
