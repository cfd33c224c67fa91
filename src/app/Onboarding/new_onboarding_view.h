#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/Styles/map_style.h"
#include "platform/ui/declarative/identified_content.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/declarative/view_timers.h"
#include "platform/ui/view.h"

namespace vendrosk {

// The first-run flow: five pages in a fixed order (hero, navigation, CarPlay, rate, style
// selection), each page's button moving on with a 0.45 s cross-fade; the last one stores the
// chosen style and "hasCompletedOnboarding" and tells the window, through its bindings, that
// onboarding is over. It only moves forward.
class NewOnboardingView : public ui::View {
 public:
  static constexpr double kAdvanceDuration = 0.45, kCompleteDuration = 0.4;
  static constexpr int kPageCount = 5;
  // The next page is built this long after a page arrives (its cross-fade over), then its shadow
  // pictures are painted one per frame: the change to it then only draws.
  static constexpr double kPreparationDelay = 0.5, kPreparationStep = 1.0 / 60;

  NewOnboardingView(ui::declarative::Binding<bool> isOnboardingComplete,
                    std::optional<ui::declarative::Binding<bool>> justFinishedOnboarding, int pageIndex,
                    MapStyle selectedStyle);

  ui::declarative::State<int> pageIndex;
  // The style stored on completion; the style selection page edits it through a binding.
  const MapStyle& selectedStyle() const { return selectedStyle_; }
  ui::declarative::Binding<MapStyle> selectedStyleBinding();

  // The styles offered on the last page: the catalogue's first four (all of a catalogue of fewer
  // than five) and "Spider In New York" when it is not among them.
  static std::vector<MapStyle> onboardingStyles();
  static std::vector<MapStyle> onboardingStyles(const std::vector<MapStyle>& catalogue);

  void startOnboarding();
  void advancePage();
  // Ends the flow once; a second call (a double tap on the last button) does nothing.
  void completeOnboarding();

  // The page on screen (the one fading in while pages change).
  const std::shared_ptr<ui::View>& page() const { return group_->content(); }
  // The next page once built ahead (null before, and after it has been shown).
  const std::shared_ptr<ui::View>& preparedPage() const { return prepared_; }

  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  std::shared_ptr<ui::View> makePage(int index);
  // The page of that index: the one built ahead when it is that one, else a new one.
  std::shared_ptr<ui::View> takePage(int index);
  void prepareAhead(int index);
  void preparePictures(std::vector<std::weak_ptr<ui::View>> pending);

  ui::declarative::Binding<bool> isOnboardingComplete_;
  std::optional<ui::declarative::Binding<bool>> justFinishedOnboarding_;
  std::shared_ptr<ui::declarative::IdentifiedContent> group_ =
      std::make_shared<ui::declarative::IdentifiedContent>();
  MapStyle selectedStyle_;
  std::shared_ptr<ui::View> prepared_;
  int preparedIndex_ = -1;
  ui::declarative::ViewTimers preparation_;
  bool completed_ = false;
  bool onScreen_ = false;
};

}  // namespace vendrosk
