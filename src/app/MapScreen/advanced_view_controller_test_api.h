/*
 * Gives tests a view into the map screen. Each accessor returns one of the screen's members by
 * value: shared pointers to its controls, constraint handles, and copies of its optionals and
 * flags. Each step either calls the screen's own method or writes one of its fields. Nothing is
 * cached, so every read shows the screen as it is at that moment. The wrapper keeps only a
 * reference, so the screen must outlive it.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/MapScreen/advanced_view_controller.h"

namespace vendrosk {

// The map screen's insides for tests: its controls and the state behind them, read as values, and
// the steps a touch or a kit callback would otherwise trigger. Product code keeps to the screen's
// public interface.
class AdvancedViewControllerTestApi {
 public:
  // Stores a reference, not a copy or an owner, so the screen passed in must stay alive while this
  // object is used.
  explicit AdvancedViewControllerTestApi(AdvancedViewController& screen) : screen_(screen) {}

  // --- controls ---
  std::shared_ptr<ui::Button> startButton() const { return screen_.startButton; }
  std::shared_ptr<ui::Button> cancelButton() const { return screen_.cancelButton; }
  std::shared_ptr<ui::Button> saveWaypointButton() const { return screen_.saveWaypointButton; }
  std::shared_ptr<ui::StackView> buttonStackView() const { return screen_.buttonStackView; }
  std::shared_ptr<StylePreviewPillView> stylePillView() const { return screen_.stylePillView; }
  std::shared_ptr<ui::Button> locationButton() const { return screen_.locationButton; }
  std::shared_ptr<ui::Button> shareButton() const { return screen_.shareButton; }
  std::shared_ptr<ui::Button> questsButton() const { return screen_.questsButton; }
  std::shared_ptr<ui::Button> waypointButton() const { return screen_.waypointButton; }
  std::shared_ptr<ui::StackView> actionButtonsStack() const { return screen_.actionButtonsStack; }
  std::shared_ptr<ui::ImageView> centerCursorView() const { return screen_.centerCursorView; }
  std::shared_ptr<ui::View> searchBarContainer() const { return screen_.searchBarContainer; }
  std::shared_ptr<ui::SearchBar> searchBar() const { return screen_.searchBar; }
  std::shared_ptr<SimpleSearchResultsViewController> simpleSearchViewController() const {
    return screen_.simpleSearchViewController;
  }
  std::shared_ptr<GameHUDView> hudView() const { return screen_.hudView; }
  std::shared_ptr<CarPlayIndicatorView> carPlayIndicatorView() const { return screen_.carPlayIndicatorView; }
  ui::ConstraintPtr cursorWidthConstraint() const { return screen_.cursorWidthConstraint; }
  ui::ConstraintPtr cursorHeightConstraint() const { return screen_.cursorHeightConstraint; }
  std::shared_ptr<mapkit::PointAnnotationManager> questAnnotationManager() const {
    return screen_.questAnnotationManager;
  }

  // --- state ---
  std::optional<location::Coordinate> pendingDestinationCoordinate() const {
    // Returns a copy of the optional, so later changes on the screen are not reflected in a value
    // already read.
    return screen_.pendingDestinationCoordinate;
  }
  std::optional<std::string> pendingDestinationName() const { return screen_.pendingDestinationName; }
  bool hasInitialZoomApplied() const { return screen_.hasInitialZoomApplied; }
  bool isFollowingUser() const { return screen_.isFollowingUser; }

  // --- steps ---
  // Names the destination the next route goes to, as a chosen search result or quest does.
  void nameNextDestination(std::string name) { screen_.pendingDestinationName = std::move(name); }
  void setNavigationMapView(std::shared_ptr<nav::NavigationMapView> mapView) {
    screen_.setNavigationMapView(std::move(mapView));
  }
  void requestRoute(double latitude, double longitude) { screen_.requestRoute(latitude, longitude); }
  // Passes the screen's own start button as the sender, so startButton must be non-null before
  // this is called.
  void tappedStartButton() { screen_.tappedStartButton(*screen_.startButton); }
  void handleStyleReloaded() { screen_.handleStyleReloaded(); }

 private:
  AdvancedViewController& screen_;
};

}  // namespace vendrosk
