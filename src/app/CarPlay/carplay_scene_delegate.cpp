/*
 * Moves the car screen through connection and disconnection through the app delegate's car
 * manager. On connect, the delegate and search delegate are set before the manager takes the
 * scene, and a root template, free drive and the map's styling are set up afterwards. On
 * disconnect, the delegates are cleared before the manager lets go. Each side ends by posting
 * kCarPlayConnectionChanged with true or false.
 */
#include "app/CarPlay/carplay_scene_delegate.h"

#include "app/App/app_delegate.h"
#include "app/MapScreen/carplay_indicator_view.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/declarative/application_delegate_adaptor.h"

namespace vendrosk {

void CarPlaySceneDelegate::didConnect(
    carplay::TemplateApplicationScene& scene,
    const std::shared_ptr<carplay::InterfaceController>& interfaceController,
    const std::shared_ptr<carplay::CarWindow>& window) {
  foundation::systemLog("[CarPlay] didConnect called");
  // Without a shared delegate the connection is abandoned: nothing is wired and no notification is
  // posted.
  auto appDelegate = AppDelegate::shared();
  if (!appDelegate) {
    foundation::systemLog("[CarPlay] AppDelegate.shared is nil");
    return;
  }
  const auto& manager = appDelegate->carPlayManager();
  manager->setDelegate(appDelegate->weakAs<nav::CarPlayManagerDelegate>());
  appDelegate->carPlaySearchController()->setDelegate(
      appDelegate->weakAs<nav::CarPlaySearchControllerDelegate>());
  // Both delegates are in place first: the manager reports its map set-up while taking the car.
  manager->connect(scene, interfaceController, window);

  // Only logged; whether a root template exists is handled below.
  const auto& controller = manager->interfaceController();
  if (controller && controller->rootTemplate()) {
    foundation::systemLog("[CarPlay] Root template: " + controller->rootTemplate()->typeName());
  } else {
    foundation::systemLog("[CarPlay] Root template is nil");
  }

  // A car joining a trip under way (the phone guiding, or a car come back) must not end it.
  if (auto& session = AppDelegate::navigationProvider()->tripSession();
      session.state() != nav::SessionState::activeGuidance)
    session.startFreeDrive();

  // An empty map template becomes the root, without animation, when the manager's controller shows
  // none.
  if (!manager->interfaceController() || !manager->interfaceController()->rootTemplate()) {
    auto fallback = std::make_shared<carplay::MapTemplate>();
    if (const auto& current = manager->interfaceController()) current->setRootTemplate(fallback, false);
    foundation::systemLog("[CarPlay] Fallback root CPMapTemplate set");
  }

  // The car map is styled here as well as in didSetUpMapView, so a map view the manager already
  // holds gets the stored style, puck and hidden compass.
  if (auto mapScreen = manager->carPlayMapViewController(); mapScreen && mapScreen->navigationMapView())
    appDelegate->configureCarPlayMapView(*mapScreen->navigationMapView());

  foundation::NotificationCenter::defaultCenter().post(kCarPlayConnectionChanged, true);
}

void CarPlaySceneDelegate::didDisconnect(
    carplay::TemplateApplicationScene& scene,
    const std::shared_ptr<carplay::InterfaceController>& interfaceController,
    const std::shared_ptr<carplay::CarWindow>& window) {
  foundation::systemLog("[CarPlay] didDisconnect called");
  // The application's own delegate, not the published one.
  auto appDelegate = ui::declarative::ApplicationDelegateAdaptor<AppDelegate>::installed();
  if (!appDelegate) return;
  const auto& manager = appDelegate->carPlayManager();
  // The delegates are cleared before disconnect, so anything the manager reports while
  // disconnecting reaches no delegate.
  manager->setDelegate({});
  appDelegate->carPlaySearchController()->setDelegate({});
  manager->disconnect(scene, interfaceController, window);
  foundation::NotificationCenter::defaultCenter().post(kCarPlayConnectionChanged, false);
}

}  // namespace vendrosk
