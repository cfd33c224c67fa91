#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MapScreen/route_layer_styling.h"
#include "kits/navigation/navigation_provider.h"
#include "kits/navigation/ui/carplay_manager.h"
#include "kits/navigation/ui/carplay_search_controller.h"
#include "kits/navigation/ui/navigation_map_view.h"
#include "platform/foundation/scene.h"

namespace vendrosk {

class AdvancedViewController;

// The application delegate: launch, the choice of scene configuration per session, and the
// navigation provider shared by the phone map and the car screen. The app entry owns it
// through a shared_ptr; `shared()` only observes it. Its car side (src/app/CarPlay) answers
// the car screen's manager, the car maps' layer questions and the car search.
class AppDelegate : public std::enable_shared_from_this<AppDelegate>,
                    public nav::CarPlayManagerDelegate,
                    public ThemedRouteLayers,
                    public nav::CarPlaySearchControllerDelegate {
 public:
  static inline constexpr const char* kDefaultConfiguration = "DefaultConfiguration";
  static inline constexpr const char* kCarPlayConfiguration = "CarPlayConfiguration";

  // The launched delegate, or null before launch and once it is gone.
  static std::shared_ptr<AppDelegate> shared();

  // Configures analytics, publishes this delegate as `shared()`, and returns true.
  bool didFinishLaunching();

  // The car's template-application role gets "CarPlayConfiguration" (and one log line);
  // every other role gets "DefaultConfiguration" for its own role.
  foundation::SceneConfiguration configurationForConnecting(const foundation::SceneSession& session) const;

  // The one navigation provider of the process, created on first use (from any thread).
  static const std::shared_ptr<nav::NavigationProvider>& navigationProvider();

  // Where the provider records its history: Application Support, else the temporary folder,
  // plus "historyRecordings". Neither created nor cleaned here.
  static std::filesystem::path historyRecordingDirectory();

  // The car screen's manager on the shared provider, made on first read with a themed day and
  // night style; the same object for the delegate's whole life, also before any car connects.
  const std::shared_ptr<nav::CarPlayManager>& carPlayManager();
  // The car's place search, made on first read; the same object for the delegate's whole life.
  const std::shared_ptr<nav::CarPlaySearchController>& carPlaySearchController();

  // The last text typed into the car search, and every item of its last answer.
  std::optional<std::vector<carplay::ListItemPtr>> recentSearchItems() const override {
    return recentSearchItems_;
  }
  void setRecentSearchItems(std::optional<std::vector<carplay::ListItemPtr>> items) override {
    recentSearchItems_ = std::move(items);
  }
  std::optional<std::string> recentSearchText() const override { return recentSearchText_; }
  void setRecentSearchText(std::optional<std::string> text) override { recentSearchText_ = std::move(text); }

  // This delegate in one of its roles, held weakly by whoever it answers.
  template <typename T>
  std::weak_ptr<T> weakAs() {
    return std::weak_ptr<T>(std::shared_ptr<T>(shared_from_this(), static_cast<T*>(this)));
  }

  // Dresses one car map in the selected style: design, puck, this delegate for its layers, no
  // compass.
  void configureCarPlayMapView(nav::NavigationMapView& mapView);

  // The phone's map screen, through which the car screen reaches it; none once it is released.
  // Held weakly: the delegate never keeps the screen alive.
  std::shared_ptr<AdvancedViewController> currentRootVC() const { return currentRootVC_.lock(); }
  void setCurrentRootVC(std::weak_ptr<AdvancedViewController> screen) { currentRootVC_ = std::move(screen); }

 private:
  // --- the car screen's manager (CarPlay/app_delegate_carplay.cpp) ---
  void didSetUpMapView(nav::CarPlayManager& manager, nav::NavigationMapView& mapView) override;
  void didPresentNavigation(nav::CarPlayManager& manager,
                            nav::CarPlayNavigationViewController& screen) override;
  void didEndNavigation(nav::CarPlayManager& manager, bool byCanceling) override;
  std::optional<std::vector<carplay::BarButton>> trailingNavigationBarButtons(
      nav::CarPlayManager& manager, carplay::MapTemplate& map, nav::CarPlayActivity activity) override;
  std::optional<std::vector<carplay::MapButton>> mapButtons(nav::CarPlayManager& manager,
                                                            carplay::MapTemplate& map,
                                                            nav::CarPlayActivity activity) override;
  std::optional<std::vector<carplay::BarButton>> leadingNavigationBarButtons(
      nav::CarPlayManager& manager, carplay::MapTemplate& map, nav::CarPlayActivity activity,
      nav::CarPlayCameraState camera) override;
  std::optional<nav::CarPlayAlert> alertForFailedRouteFetch(nav::CarPlayManager& manager,
                                                            const std::string& reason) override;
  bool shouldPresentArrivalInterface(nav::CarPlayManager& manager) override;
  bool shouldShowNotificationForManeuver(nav::CarPlayManager& manager) override;
  bool shouldShowNotificationForNavigationAlert(nav::CarPlayManager& manager) override;
  bool shouldUpdateNotificationForManeuver(nav::CarPlayManager& manager) override;
  std::optional<ui::Color> guidanceBackgroundColor(nav::CarPlayManager& manager) override;
  void handleCarPlayNavigationStarted(nav::CarPlayNavigationViewController& screen);
  void handleCarPlayNavigationEnded();

  // --- the car maps' layers: themed by the stored selection, read afresh at every question ---
  std::string routeLayerStyleURL() const override;

  // --- the car search (CarPlay/app_delegate_carplay_search.cpp) ---
  void updatedSearchText(carplay::SearchTemplate& search, const std::string& text,
                         ResultsCompletion completion) override;
  void selectedResult(carplay::SearchTemplate& search, const carplay::ListItemPtr& item,
                      std::function<void()> completion) override;
  void searchButtonPressed(carplay::SearchTemplate& search) override;
  void previewRoutes(const nav::Waypoint& destination, std::function<void()> completion) override;
  void resetPanButtons(carplay::MapTemplate& map) override;
  void pushTemplate(const carplay::TemplatePtr& pushed, bool animated) override;
  void popTemplate(bool animated) override;

  std::shared_ptr<nav::CarPlayManager> carPlayManager_;
  std::shared_ptr<nav::CarPlaySearchController> carPlaySearchController_;
  std::optional<std::vector<carplay::ListItemPtr>> recentSearchItems_;
  std::optional<std::string> recentSearchText_;
  std::weak_ptr<AdvancedViewController> currentRootVC_;
};

}  // namespace vendrosk
