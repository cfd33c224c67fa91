#pragma once

#include <memory>
#include <optional>

#include "kits/navigation/navigation_provider.h"
#include "kits/navigation/route.h"
#include "kits/navigation/ui/kit_views.h"
#include "kits/navigation/ui/navigation_map_view.h"
#include "kits/navigation/ui/navigation_style.h"
#include "kits/navigation/ui/preview_views.h"
#include "platform/ui/view_controller.h"

namespace nav {

class CarPlayManager;

// The car's turn-by-turn screen: its own navigation map view following the driver along the
// routes, the next manoeuvre (arrow, instruction, distance) in a panel at the top, the trip's
// estimates at the bottom and the heading in a compass badge. Guidance runs on the provider's trip session.
class CarPlayNavigationViewController : public ui::ViewController {
 public:
  static constexpr double kFollowZoom = 16.5;
  static constexpr double kFollowPitch = 40;

  CarPlayNavigationViewController(std::weak_ptr<CarPlayManager> manager,
                                  std::shared_ptr<NavigationProvider> provider, RouteSet routes,
                                  std::vector<std::shared_ptr<NavigationStyle>> styles,
                                  std::optional<ui::Color> guidanceBackground = std::nullopt);

  const RouteSet& routes() const { return routes_; }
  // Made with the screen.
  const std::shared_ptr<NavigationMapView>& navigationMapView() const { return mapView_; }
  // Ends guidance on the car screen and closes it.
  void exitNavigation(bool byCanceling);

  // A new list of styles is applied at once, to the map and the panels.
  void setStyles(std::vector<std::shared_ptr<NavigationStyle>> styles);

  // --- what the driver sees ---
  const std::shared_ptr<KitPanel>& maneuverPanel() const { return maneuverPanel_; }
  const std::shared_ptr<KitLabel>& instructionLabel() const { return instruction_; }
  const std::shared_ptr<DistanceLabel>& distanceLabel() const { return distance_; }
  const std::shared_ptr<KitLabel>& estimatesLabel() const { return estimates_; }
  // The heading the driver follows, in the car's compass badge.
  const std::shared_ptr<CarPlayCompassView>& compassView() const { return compass_; }
  bool hasArrived() const { return arrived_; }

  void loadView() override;
  void viewDidAppear(bool animated) override;

 private:
  void applyStyle();
  void buildPanels();
  void rebuildPanels();
  void handleProgress(const RouteProgress& progress);
  void handleLocation(const location::Location& fix);
  void showDistance(double metres);
  void layout();

  std::weak_ptr<CarPlayManager> manager_;
  std::shared_ptr<NavigationProvider> provider_;
  RouteSet routes_;
  std::vector<std::shared_ptr<NavigationStyle>> styles_;
  std::optional<ui::Color> guidanceBackground_;
  std::shared_ptr<NavigationMapView> mapView_;
  std::shared_ptr<KitPanel> maneuverPanel_;
  std::shared_ptr<ManeuverView> arrow_;
  std::shared_ptr<KitLabel> instruction_;
  std::shared_ptr<DistanceLabel> distance_;
  std::shared_ptr<KitPanel> estimatesPanel_;
  std::shared_ptr<KitLabel> estimates_;
  std::shared_ptr<CarPlayCompassView> compass_;
  double shownDistance_ = 0;
  std::optional<double> bearing_;
  bool started_ = false;
  bool arrived_ = false;
  CancellableSet subscriptions_;
};

}  // namespace nav
