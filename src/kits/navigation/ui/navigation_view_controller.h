#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kits/navigation/navigation_provider.h"
#include "kits/navigation/route.h"
#include "kits/navigation/ui/banner_container_view.h"
#include "kits/navigation/ui/navigation_banners.h"
#include "kits/navigation/ui/navigation_map_view.h"
#include "kits/navigation/ui/navigation_style.h"
#include "platform/ui/display_environment.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/view_controller.h"

namespace nav {

class NavigationViewController;

// What a navigation view is built with. Everything but the provider is optional.
struct NavigationOptions {
  std::shared_ptr<NavigationProvider> navigationCore;
  // Owned by the provider; the view leaves them alone when none are given.
  RouteVoiceController* voiceController = nullptr;
  NavigationEventsManager* eventsManager = nullptr;
  // The looks to switch between, day style first; none: the kit's own day and night styles.
  std::vector<std::shared_ptr<NavigationStyle>> styles;
  // Banners to show in place of the kit's own.
  std::shared_ptr<ui::View> topBanner;
  std::shared_ptr<ui::View> bottomBanner;
  std::shared_ptr<PredictiveCacheManager> predictiveCacheManager;
  // The map view to navigate on; none: the view makes one on the provider's streams.
  std::shared_ptr<NavigationMapView> navigationMapView;
  // The display the controller will be shown in (the presenting window's): the banners and
  // overlays made at construction take the appearance of its idiom.
  ui::DisplayEnvironment displayEnvironment;
};

// Told when the user leaves the navigation view. Held weakly.
class NavigationViewControllerDelegate {
 public:
  virtual ~NavigationViewControllerDelegate() = default;
  // The user cancelled (`byCanceling`) or closed the arrival panel. The delegate dismisses the
  // view; the kit's own answer dismisses it animated.
  virtual void navigationViewControllerDidDismiss(NavigationViewController& controller, bool byCanceling);
};

// The full-screen turn-by-turn screen: the map under banners that follow the route progress,
// the way-name label, the floating buttons and the speed-limit sign over it, the step list on
// pull, and the arrival panel. Guidance starts on the provider's trip session when the view
// first appears. Banners, overlays and the map view exist from construction on.
class NavigationViewController : public ui::ViewController {
 public:
  NavigationViewController(RouteSet routes, NavigationOptions options);
  ~NavigationViewController() override;

  const RouteSet& routes() const { return routes_; }
  const NavigationOptions& options() const { return options_; }

  std::shared_ptr<NavigationViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<NavigationViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // The map view handed in (or made); it stays in this view until someone installs it elsewhere.
  const std::shared_ptr<NavigationMapView>& navigationMapView() const { return options_.navigationMapView; }

  // Use the night style while the interface is dark (else always the day style).
  bool usesNightStyleInDarkMode() const { return usesNightStyleInDarkMode_; }
  void setUsesNightStyleInDarkMode(bool uses);
  // The style applied last (none before the view first appears).
  const std::shared_ptr<NavigationStyle>& activeStyle() const { return activeStyle_; }

  // --- banners and overlays ---
  const std::shared_ptr<BannerContainerView>& topBannerContainerView() const { return topContainer_; }
  const std::shared_ptr<BannerContainerView>& bottomBannerContainerView() const { return bottomContainer_; }
  // The kit's own banners inside the containers (null when custom banners were given).
  const std::shared_ptr<TopBannerView>& topBanner() const { return topBanner_; }
  const std::shared_ptr<BottomBannerView>& bottomBanner() const { return bottomBanner_; }
  const std::shared_ptr<KitPanel>& wayNameView() const { return wayName_; }
  const std::shared_ptr<KitLabel>& wayNameLabel() const { return wayNameLabel_; }
  const std::shared_ptr<ui::StackView>& floatingStackView() const { return floatingStack_; }
  const std::shared_ptr<KitButton>& overviewButton() const { return overviewButton_; }
  const std::shared_ptr<KitButton>& muteButton() const { return muteButton_; }
  const std::shared_ptr<KitButton>& reportButton() const { return reportButton_; }
  const std::shared_ptr<KitButton>& resumeButton() const { return resumeButton_; }
  const std::shared_ptr<SpeedLimitView>& speedLimitView() const { return speedLimit_; }
  const std::shared_ptr<StepListView>& stepListView() const { return stepList_; }
  const std::shared_ptr<EndOfRouteView>& endOfRouteView() const { return endOfRoute_; }
  const std::shared_ptr<FeedbackSheetView>& feedbackSheetView() const { return feedback_; }

  bool isStepListShown() const { return !stepList_->isHidden(); }
  void setStepListShown(bool shown);
  // The camera follows the driver, unless the overview shows the whole route.
  bool isFollowing() const { return following_; }

  // The latest progress shown.
  const std::optional<RouteProgress>& routeProgress() const { return progress_; }

  void loadView() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  class RootView;

  void buildOverlays(ui::UserInterfaceIdiom idiom);
  void startGuidance();
  void handleProgress(const RouteProgress& progress);
  void handleLocation(const location::Location& fix);
  void activateStyleForInterface();
  void reloadMapStyle(const std::string& url);
  void showOverview();
  void resumeFollowing();
  void reportDismissal(bool byCanceling);

  RouteSet routes_;
  NavigationOptions options_;
  std::weak_ptr<NavigationViewControllerDelegate> delegate_;
  bool usesNightStyleInDarkMode_ = false;
  std::shared_ptr<NavigationStyle> activeStyle_;

  std::shared_ptr<BannerContainerView> topContainer_;
  std::shared_ptr<BannerContainerView> bottomContainer_;
  std::shared_ptr<TopBannerView> topBanner_;
  std::shared_ptr<BottomBannerView> bottomBanner_;
  std::shared_ptr<KitPanel> wayName_;
  std::shared_ptr<KitLabel> wayNameLabel_;
  std::shared_ptr<ui::StackView> floatingStack_;
  std::shared_ptr<KitButton> overviewButton_;
  std::shared_ptr<KitButton> muteButton_;
  std::shared_ptr<KitButton> reportButton_;
  std::shared_ptr<KitButton> resumeButton_;
  std::shared_ptr<SpeedLimitView> speedLimit_;
  std::shared_ptr<StepListView> stepList_;
  std::shared_ptr<EndOfRouteView> endOfRoute_;
  std::shared_ptr<FeedbackSheetView> feedback_;

  std::optional<RouteProgress> progress_;
  bool guidanceStarted_ = false;
  bool following_ = true;
  CancellableSet subscriptions_;
};

}  // namespace nav
