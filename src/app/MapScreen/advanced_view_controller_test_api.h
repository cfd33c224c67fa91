#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/MapScreen/advanced_view_controller.h"

namespace vendrosk {

// The map screen's insides for tests: its controls and the state behind them, and the steps a
// touch or a kit callback would otherwise trigger. Product code keeps to the screen's public
// interface.
class AdvancedViewControllerTestApi {
 public:
  explicit AdvancedViewControllerTestApi(AdvancedViewController& screen) : screen_(screen) {}

  // --- controls ---
  std::shared_ptr<ui::Button>& startButton() { return screen_.startButton; }
  std::shared_ptr<ui::Button>& cancelButton() { return screen_.cancelButton; }
  std::shared_ptr<ui::Button>& saveWaypointButton() { return screen_.saveWaypointButton; }
  std::shared_ptr<ui::StackView>& buttonStackView() { return screen_.buttonStackView; }
  std::shared_ptr<StylePreviewPillView>& stylePillView() { return screen_.stylePillView; }
  std::shared_ptr<ui::Button>& locationButton() { return screen_.locationButton; }
  std::shared_ptr<ui::Button>& shareButton() { return screen_.shareButton; }
  std::shared_ptr<ui::Button>& questsButton() { return screen_.questsButton; }
  std::shared_ptr<ui::Button>& waypointButton() { return screen_.waypointButton; }
  std::shared_ptr<ui::StackView>& actionButtonsStack() { return screen_.actionButtonsStack; }
  std::shared_ptr<ui::ImageView>& centerCursorView() { return screen_.centerCursorView; }
  std::shared_ptr<ui::View>& searchBarContainer() { return screen_.searchBarContainer; }
  std::shared_ptr<ui::SearchBar>& searchBar() { return screen_.searchBar; }
  std::shared_ptr<SimpleSearchResultsViewController>& simpleSearchViewController() {
    return screen_.simpleSearchViewController;
  }
  std::shared_ptr<GameHUDView>& hudView() { return screen_.hudView; }
  std::shared_ptr<CarPlayIndicatorView>& carPlayIndicatorView() { return screen_.carPlayIndicatorView; }
  ui::ConstraintPtr& cursorWidthConstraint() { return screen_.cursorWidthConstraint; }
  ui::ConstraintPtr& cursorHeightConstraint() { return screen_.cursorHeightConstraint; }
  std::shared_ptr<mapkit::PointAnnotationManager>& questAnnotationManager() {
    return screen_.questAnnotationManager;
  }

  // --- state ---
  std::optional<location::Coordinate>& pendingDestinationCoordinate() {
    return screen_.pendingDestinationCoordinate;
  }
  std::optional<std::string>& pendingDestinationName() { return screen_.pendingDestinationName; }
  bool& hasInitialZoomApplied() { return screen_.hasInitialZoomApplied; }
  bool& isFollowingUser() { return screen_.isFollowingUser; }

  // --- steps ---
  void setNavigationMapView(std::shared_ptr<nav::NavigationMapView> mapView) {
    screen_.setNavigationMapView(std::move(mapView));
  }
  void requestRoute(double latitude, double longitude) { screen_.requestRoute(latitude, longitude); }
  void tappedStartButton() { screen_.tappedStartButton(*screen_.startButton); }
  void handleStyleReloaded() { screen_.handleStyleReloaded(); }

 private:
  AdvancedViewController& screen_;
};

}  // namespace vendrosk
