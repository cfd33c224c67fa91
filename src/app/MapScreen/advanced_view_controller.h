#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/MapScreen/carplay_indicator_view.h"
#include "app/MapScreen/game_hud_view.h"
#include "app/MapScreen/quest_marker.h"
#include "app/MapScreen/route_layer_styling.h"
#include "app/MapScreen/simple_search_results_view_controller.h"
#include "app/MapScreen/style_preview_pill_view.h"
#include "app/Styles/map_style.h"
#include "kits/map/annotations.h"
#include "kits/map/gestures.h"
#include "kits/navigation/publisher.h"
#include "kits/navigation/route.h"
#include "kits/navigation/ui/navigation_map_view.h"
#include "kits/navigation/ui/navigation_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/location/location.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/search_bar.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/view_controller.h"

namespace vendrosk {

// The phone's map screen: a full-screen navigation map with the themed controls over it (route
// row, style pill, action column, search bar, centre cursor, head-up display, CarPlay badge).
// Create it with std::make_shared; its view loads on first access. Tests reach its insides
// through AdvancedViewControllerTestApi.
class AdvancedViewController : public ui::ViewController,
                               public ui::SearchBarDelegate,
                               public ThemedRouteLayers,
                               public nav::NavigationViewControllerDelegate,
                               public mapkit::GestureManagerDelegate,
                               public SimpleSearchResultsDelegate {
 public:
  AdvancedViewController();
  ~AdvancedViewController() override;

  // --- what the app and the car screen use ---
  const std::shared_ptr<nav::NavigationMapView>& navigationMapView() const { return navigationMapView_; }
  const std::optional<nav::RouteSet>& navigationRoutes() const { return navigationRoutes_; }
  std::shared_ptr<ui::ViewController> activeNavigationViewController() const {
    return activeNavigationViewController_.lock();
  }
  // URL of the style in use; the key by which every themed part finds its theme.
  const std::string& currentStyleURL() const { return currentStyleURL_; }
  // Every assignment runs routesDidChange; the car screen clears them when its guidance ends.
  void setNavigationRoutes(std::optional<nav::RouteSet> routes);
  // The car screen ended guidance and dismissed the phone's navigation view.
  void restoreMapAfterNavigation(const std::shared_ptr<nav::NavigationMapView>& mapView);
  // The car screen started guidance along `routes`: they become the phone's routes, then Start
  // runs as if its button was tapped.
  void startNavigationFromCar(const nav::RouteSet& routes);

  // --- lifecycle ---
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  friend class AdvancedViewControllerTestApi;

  // The catalogue entry of currentStyleURL, else entry 0.
  const MapStyle& currentStyle() const;
  const StyleTheme& currentTheme() const { return currentStyle().theme; }
  // Every assignment installs the new map view in place of the previous one.
  void setNavigationMapView(std::shared_ptr<nav::NavigationMapView> mapView);
  void installNavigationMapView(const std::shared_ptr<nav::NavigationMapView>& previous);

  // --- load sequence ---
  // Loads the style in use; when its design does not load, says so and falls back to the
  // catalogue's designs in order from `fallbackFrom`.
  void loadStyleWithCompletion(std::size_t fallbackFrom);
  void fallBackFromUnloadableStyle(const std::string& url, const std::string& error,
                                   std::size_t fallbackFrom);
  void handleStyleLoaded();
  void handleStyleReloaded();
  void requestReviewIfPossible(const std::string& trigger);

  // --- controls and theme ---
  void buildRouteRow();
  void buildStylePill();
  void buildActionColumn();
  std::shared_ptr<ui::Button> makeActionButton(const char* symbol, const char* debugName,
                                               void (AdvancedViewController::*action)());
  void setupSearchBar();
  void setupShareButton();
  void setupQuestsButton();
  void setupWaypointButton();
  void setupLocationButton();
  void setupCenterCursor();
  void applyCursorTheme(const StyleTheme& theme);
  void applyTheme();

  // --- puck, camera and follow mode ---
  void applyInitialCamera();
  void configurePuck(nav::NavigationMapView& mapView);
  void startLocationListener();
  void handleLocationUpdate(const location::Location& location);
  void applyInitialZoomIfNeeded(const location::Location& location);
  void followUserIfNeeded(const location::Location& location);
  void centerOnUserLocation();
  void gestureBegan(mapkit::GestureType type) override;

  // --- head-up display and CarPlay badge ---
  void setupHUD();
  void installCarPlayIndicator();
  void carPlayConnectionDidChange(const foundation::Notification& notification);
  // A car connected before this screen loaded is greeted as if it connected now.
  void acknowledgeConnectedCar();

  // --- actions of the controls; what they open lives with the screens they open ---
  void tappedStartButton(ui::Control& sender);
  void tappedCancelButton(ui::Control& sender);
  void tappedStyleButton();
  void presentStylePicker();
  // Switches the phone and the car screen to the style at `url`.
  void applyStyle(const std::string& url);
  // The chosen design could not be loaded: the style in use before stays, in step everywhere.
  void keepStyleAfterFailedLoad(const std::string& previousURL, const std::string& error);
  // The stored choice, the pill, the puck, the controls and the car screen follow the style at
  // `url`, which the map shows or is about to.
  void showStyleEverywhere(const std::string& url);
  // The car's maps load the style in use with its puck and themed layers, and the car screen's
  // day and night looks follow it.
  void restyleCarPlay();
  void tappedShareButton();
  void tappedQuestsButton();
  void tappedWaypointButton();
  void searchBarContainerTapped();

  // --- screenshot sharing ---
  void shareScreenshot();
  ui::ImagePtr renderMapSnapshot();
  ui::ImagePtr captionSnapshot(const ui::ImagePtr& snapshot, const std::string& styleName,
                               const std::string& appName) const;
  std::optional<std::filesystem::path> writeSharedImage(const ui::Image& image, const std::string& appName,
                                                        const std::string& styleName) const;

  // --- place search sheet ---
  void presentSearch();
  void searchResultSelected(const search::SearchResult& result) override;

  // --- route request, preview and turn-by-turn hand-over ---
  void requestRoute(double latitude, double longitude);
  void dropWaypointAtCenter();
  void routesDidChange();
  void updateRoutePreview();
  void showSaveQuestButton();
  void tappedSaveQuestButton();
  void previewRoutesOnCarPlay(const nav::RouteSet& routes);
  void clearCarPlayPreview();
  void selectAlternativeRoute(const nav::AlternativeRoute& alternative);
  void redrawRoutes(const nav::RouteSet& routes);
  void navigationViewPresented(const std::shared_ptr<nav::NavigationViewController>& navigation);
  void handleNavigationDismissal(const std::shared_ptr<nav::NavigationViewController>& navigation);
  static void dismissNavigationView(const std::shared_ptr<nav::NavigationViewController>& navigation,
                                    const std::weak_ptr<AdvancedViewController>& screen);
  static void reclaimMapViewAfterNavigation(const std::shared_ptr<nav::NavigationViewController>& navigation,
                                            const std::weak_ptr<AdvancedViewController>& screen);
  static void setNavigationOverlayAlpha(nav::NavigationViewController& navigation, double alpha);
  void takeBackMapView(const std::shared_ptr<nav::NavigationMapView>& mapView);

  // --- quests: pins, saving, deleting and the quest list ---
  void refreshQuestAnnotations();
  void saveQuest();
  void pulseSaveQuestButton();
  void showSaveQuestFeedback(bool stored);
  // Works on storage even when the screen is gone.
  static void deleteQuest(const std::weak_ptr<AdvancedViewController>& screen, const QuestMarker& quest);
  void presentQuestList();
  static void selectQuestFromList(const std::weak_ptr<AdvancedViewController>& screen,
                                  const QuestMarker& quest);
  void routeToQuest(const QuestMarker& quest);

  // --- what the kits ask and tell through their delegate interfaces ---
  void didReceiveSingleTap(nav::NavigationMapView& mapView, location::Coordinate coordinate) override;
  void didReceiveLongPress(nav::NavigationMapView& mapView, location::Coordinate coordinate) override;
  void didSelectAlternativeRoute(nav::NavigationMapView& mapView,
                                 const nav::AlternativeRoute& alternative) override;
  std::string routeLayerStyleURL() const override { return currentStyleURL_; }
  void navigationViewControllerDidDismiss(nav::NavigationViewController& controller,
                                          bool byCanceling) override;

  template <typename T>
  std::weak_ptr<T> weakAs() {
    return std::weak_ptr<T>(std::shared_ptr<T>(shared_from_this(), static_cast<T*>(this)));
  }
  std::weak_ptr<AdvancedViewController> weakSelf() {
    return std::static_pointer_cast<AdvancedViewController>(shared_from_this());
  }

  std::shared_ptr<nav::NavigationMapView> navigationMapView_;
  std::optional<nav::RouteSet> navigationRoutes_;
  std::weak_ptr<ui::ViewController> activeNavigationViewController_;
  // The navigation session whose dismissal is under way.
  std::weak_ptr<nav::NavigationViewController> dismissingNavigation_;
  std::string currentStyleURL_;
  // Counts style changes, so that a load's completion knows whether a later change overtook it.
  std::uint64_t styleChangeCount_ = 0;
  nav::CancellableSet cancellables_;
  foundation::ObserverToken carPlayObserver_;

  // The controls and the state behind them. Each control carries its field name as its debug
  // name, which is how scripts reach it.
  std::shared_ptr<ui::Button> startButton;
  std::shared_ptr<ui::Button> cancelButton;
  std::shared_ptr<ui::Button> saveWaypointButton;
  std::shared_ptr<ui::StackView> buttonStackView;
  std::shared_ptr<StylePreviewPillView> stylePillView;
  std::shared_ptr<ui::Button> locationButton;
  std::shared_ptr<ui::Button> shareButton;
  std::shared_ptr<ui::Button> questsButton;
  std::shared_ptr<ui::Button> waypointButton;
  std::shared_ptr<ui::StackView> actionButtonsStack;
  std::shared_ptr<ui::ImageView> centerCursorView;
  std::shared_ptr<ui::View> searchBarContainer;
  std::shared_ptr<ui::SearchBar> searchBar;
  // The search sheet from its presentation until a chosen place has closed it.
  std::shared_ptr<SimpleSearchResultsViewController> simpleSearchViewController;
  std::shared_ptr<GameHUDView> hudView;
  std::shared_ptr<CarPlayIndicatorView> carPlayIndicatorView;
  // The quest pins; made by the first refresh that finds a map, kept across style loads.
  std::shared_ptr<mapkit::PointAnnotationManager> questAnnotationManager;
  ui::ConstraintPtr cursorWidthConstraint;
  ui::ConstraintPtr cursorHeightConstraint;
  std::optional<location::Coordinate> pendingDestinationCoordinate;
  std::optional<std::string> pendingDestinationName;
  bool hasInitialZoomApplied = false;
  bool isFollowingUser = false;
};

}  // namespace vendrosk
