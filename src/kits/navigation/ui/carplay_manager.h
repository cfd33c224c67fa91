#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kits/navigation/navigation_provider.h"
#include "kits/navigation/route.h"
#include "kits/navigation/ui/carplay_manager_delegate.h"
#include "kits/navigation/ui/carplay_map_view_controller.h"
#include "kits/navigation/ui/carplay_navigation_view_controller.h"
#include "kits/navigation/ui/navigation_style.h"
#include "platform/carplay/interface_controller.h"
#include "platform/carplay/template_application_scene.h"
#include "platform/foundation/weak_observers.h"
#include "platform/location/coordinate.h"

namespace nav {

// Drives the car screen: its map screen and map template, previews of the phone's routes and of
// places searched in the car, turn-by-turn guidance there, and the styles its screens wear. It
// keeps its state while no car is connected and shows it when one connects. Main thread only.
class CarPlayManager : public std::enable_shared_from_this<CarPlayManager>,
                       public carplay::MapTemplateDelegate {
 public:
  using Styles = std::vector<std::shared_ptr<NavigationStyle>>;

  // Told of every request as the manager receives it, before it acts on it.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void previewRoutesRequested(const RouteSet& /*routes*/) {}
    virtual void cancelRoutesPreviewRequested() {}
    virtual void beginNavigationRequested(location::Coordinate /*coordinate*/) {}
    virtual void exitNavigationRequested(bool /*byCanceling*/) {}
    virtual void stylesChanged(const Styles& /*styles*/) {}
  };

  CarPlayManager(std::shared_ptr<NavigationProvider> provider, Styles styles);

  const std::shared_ptr<NavigationProvider>& navigationProvider() const { return provider_; }

  std::shared_ptr<CarPlayManagerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<CarPlayManagerDelegate> delegate) { delegate_ = std::move(delegate); }

  // --- the car ---
  // A car connected: its map screen becomes the window's root under a map template, and the
  // delegate hears that the map view is set up. Without a window nothing is installed.
  void connect(carplay::TemplateApplicationScene& scene,
               const std::shared_ptr<carplay::InterfaceController>& interfaceController,
               const std::shared_ptr<carplay::CarWindow>& window);
  // The car left: its screens are taken down. The trip they showed (the preview and the route
  // chosen in it, guidance) is kept and shown again on the next connection.
  void disconnect(carplay::TemplateApplicationScene& scene,
                  const std::shared_ptr<carplay::InterfaceController>& interfaceController,
                  const std::shared_ptr<carplay::CarWindow>& window);
  const std::shared_ptr<carplay::InterfaceController>& interfaceController() const {
    return interfaceController_;
  }
  // The car's map screen while it is the car window's root.
  std::shared_ptr<CarPlayMapViewController> carPlayMapViewController() const;
  const std::shared_ptr<carplay::MapTemplate>& mapTemplate() const { return mapTemplate_; }

  // The day and night styles of the car screens; a new list is taken over by the screens shown.
  const Styles& styles() const { return styles_; }
  void setStyles(Styles styles);

  // --- previews ---
  // Shows the routes as a trip preview. `completion` runs on a later main-queue turn. A preview
  // never interrupts guidance that runs; once the trip session has left guidance (ended on the
  // phone) the car's navigation screen closes and the preview takes its place.
  void previewRoutes(const RouteSet& routes, std::function<void()> completion = {});
  // Ends a trip preview. `completion` runs on a later main-queue turn.
  void cancelRoutesPreview(std::function<void()> completion = {});
  // Computes routes from the driver's position to `destination` and previews them; `completion`
  // runs once that is done or has failed.
  void previewRoutes(const Waypoint& destination, std::function<void()> completion);
  // The routes of the trip preview shown or last shown.
  const std::optional<RouteSet>& previewedRoutes() const { return previewed_; }

  // None until the car screen has done anything.
  std::optional<CarPlayActivity> currentActivity() const { return activity_; }

  // --- guidance ---
  // Starts guidance on the car screen along the previewed routes; its navigation screen appears.
  void beginNavigationWithCarPlay(location::Coordinate coordinate);
  // The navigation screen while guidance runs (shown while a car is connected).
  std::shared_ptr<CarPlayNavigationViewController> carPlayNavigationViewController() const {
    return navigationScreen_;
  }

  // The map template's buttons go back to the ones of the current activity.
  void resetPanButtons(carplay::MapTemplate& map);

  // Held weakly: the manager never keeps an observer alive.
  void addObserver(std::weak_ptr<Observer> observer) { observers_.add(std::move(observer)); }

  // --- the map template's reports ---
  void selectedPreview(carplay::MapTemplate& map, const carplay::Trip& trip,
                       std::size_t routeChoice) override;
  void startedTrip(carplay::MapTemplate& map, const carplay::Trip& trip, std::size_t routeChoice) override;

 private:
  friend class CarPlayNavigationViewController;
  void endNavigation(bool byCanceling);
  // The navigation screen goes and the car is back on its map, without a report: whoever ended
  // guidance knows.
  void closeNavigationScreen();
  std::shared_ptr<CarPlayNavigationViewController> makeNavigationScreen(RouteSet routes);
  bool guidanceRuns() const;
  void startNavigation(const RouteSet& routes);
  void presentNavigationScreen();
  void showPreviewOnCar();
  void updateButtons();
  void showAlert(const std::string& reason);
  std::optional<RouteSet> routesForChoice(std::size_t choice) const;
  std::vector<carplay::BarButton> defaultLeadingButtons(CarPlayActivity activity);
  std::vector<carplay::MapButton> defaultMapButtons(CarPlayActivity activity);

  std::shared_ptr<NavigationProvider> provider_;
  Styles styles_;
  std::weak_ptr<CarPlayManagerDelegate> delegate_;
  std::shared_ptr<carplay::InterfaceController> interfaceController_;
  std::weak_ptr<carplay::CarWindow> window_;
  std::shared_ptr<CarPlayMapViewController> mapScreen_;
  std::shared_ptr<carplay::MapTemplate> mapTemplate_;
  std::optional<CarPlayActivity> activity_;
  std::optional<RouteSet> previewed_;
  std::optional<RouteSet> choices_;  // the preview as offered, its rows in this order
  std::size_t chosen_ = 0;           // the row of `choices_` the driver chose
  std::shared_ptr<CarPlayNavigationViewController> navigationScreen_;
  bool navigationAnnounced_ = false;  // the delegate heard that this trip's screen is up
  std::optional<ui::Color> guidanceBackground_;
  std::shared_ptr<RouteFetchTask> fetch_;
  foundation::WeakObservers<Observer> observers_;
};

}  // namespace nav
