#pragma once

#include <memory>
#include <vector>

#include "kits/navigation/navigation_provider.h"
#include "kits/navigation/ui/navigation_map_view.h"
#include "kits/navigation/ui/navigation_style.h"
#include "platform/ui/view_controller.h"

namespace nav {

// The car's map screen, the car window's root: the car's own navigation map view of the
// provider's trip, dressed in the manager's styles. The camera follows the driver until routes
// are previewed or the driver zooms.
class CarPlayMapViewController : public ui::ViewController {
 public:
  using Styles = std::vector<std::shared_ptr<NavigationStyle>>;
  static constexpr double kFollowZoom = 16;

  CarPlayMapViewController(std::shared_ptr<NavigationProvider> provider, Styles styles);

  // Made with the controller, so it exists before the screen is shown.
  const std::shared_ptr<NavigationMapView>& navigationMapView() const { return mapView_; }

  // A new list is applied at once (the night style: the car screen is always dark).
  void setStyles(Styles styles);
  const std::shared_ptr<NavigationStyle>& activeStyle() const { return activeStyle_; }

  void zoomIn();
  void zoomOut();
  // Back to following the driver (routes no longer previewed).
  void followDriver();
  // Draws the previewed routes fitted into the part of the screen the preview panel leaves free.
  void showPreview(const RouteSet& routes);
  void removePreview();

  void loadView() override;

 private:
  void applyStyle();
  void handleLocation(const location::Location& fix);

  std::shared_ptr<NavigationProvider> provider_;
  Styles styles_;
  std::shared_ptr<NavigationStyle> activeStyle_;
  std::shared_ptr<NavigationMapView> mapView_;
  bool following_ = true;
  CancellableSet subscriptions_;
};

}  // namespace nav
