// The app delegate's car side: the car's search controller, the dressing of car maps, the
// answers to the car screen's manager and the hand-shake with the phone's map screen.
#include "app/App/app_delegate.h"
#include "app/MapScreen/advanced_view_controller.h"
#include "app/Styles/style_catalogue.h"
#include "app/Styles/themed_puck.h"
#include "kits/map/style_url.h"
#include "platform/render/image.h"

namespace vendrosk {

const std::shared_ptr<nav::CarPlaySearchController>& AppDelegate::carPlaySearchController() {
  if (!carPlaySearchController_) carPlaySearchController_ = std::make_shared<nav::CarPlaySearchController>();
  return carPlaySearchController_;
}

void AppDelegate::configureCarPlayMapView(nav::NavigationMapView& mapView) {
  const std::string url = selectedStyleURL();
  // Loading the design the map already has would only wipe the routes drawn on it.
  auto& map = mapView.mapView()->map();
  if (mapkit::isValidStyleURI(url) && map.requestedStyleURI() != url) map.loadStyle(url);

  // A missing image falls back quietly here; the phone's map logs it.
  const ThemedPuckLook look = themedPuckLook(url);
  if (auto image = ui::Image::named(look.imageName)) {
    mapView.setPuckType(themedPuckConfiguration(std::move(image), look.scale));
  } else {
    mapView.setPuckType(mapkit::Puck2DConfiguration::makeDefault());
  }

  mapView.setDelegate(weakAs<nav::NavigationMapViewDelegate>());
  // Routes drawn before this delegate answered are drawn again in the theme.
  if (const auto& routes = mapView.routes()) mapView.show(*routes);

  mapView.mapView()->ornaments().compassView()->setHidden(true);
  auto options = mapView.mapView()->ornaments().options();
  options.compass.visibility = mapkit::OrnamentVisibility::hidden;
  mapView.mapView()->ornaments().setOptions(options);
}

// --- the manager's reports and questions ---

void AppDelegate::didSetUpMapView(nav::CarPlayManager&, nav::NavigationMapView& mapView) {
  configureCarPlayMapView(mapView);
}

void AppDelegate::didPresentNavigation(nav::CarPlayManager&, nav::CarPlayNavigationViewController& screen) {
  handleCarPlayNavigationStarted(screen);
}

void AppDelegate::didEndNavigation(nav::CarPlayManager&, bool) {
  handleCarPlayNavigationEnded();
}

std::optional<std::vector<carplay::BarButton>> AppDelegate::trailingNavigationBarButtons(
    nav::CarPlayManager&, carplay::MapTemplate&, nav::CarPlayActivity) {
  return std::nullopt;
}

std::optional<std::vector<carplay::MapButton>> AppDelegate::mapButtons(nav::CarPlayManager&,
                                                                       carplay::MapTemplate&,
                                                                       nav::CarPlayActivity) {
  return std::nullopt;
}

std::optional<std::vector<carplay::BarButton>> AppDelegate::leadingNavigationBarButtons(
    nav::CarPlayManager&, carplay::MapTemplate&, nav::CarPlayActivity, nav::CarPlayCameraState) {
  return std::nullopt;
}

std::optional<nav::CarPlayAlert> AppDelegate::alertForFailedRouteFetch(nav::CarPlayManager&,
                                                                       const std::string&) {
  return std::nullopt;
}

bool AppDelegate::shouldPresentArrivalInterface(nav::CarPlayManager&) {
  return true;
}

bool AppDelegate::shouldShowNotificationForManeuver(nav::CarPlayManager&) {
  return true;
}

bool AppDelegate::shouldShowNotificationForNavigationAlert(nav::CarPlayManager&) {
  return true;
}

bool AppDelegate::shouldUpdateNotificationForManeuver(nav::CarPlayManager&) {
  return true;
}

std::optional<ui::Color> AppDelegate::guidanceBackgroundColor(nav::CarPlayManager&) {
  return std::nullopt;
}

// --- hand-shake with the phone ---

void AppDelegate::handleCarPlayNavigationStarted(nav::CarPlayNavigationViewController& screen) {
  if (const auto& mapView = screen.navigationMapView()) configureCarPlayMapView(*mapView);
  auto phone = currentRootVC();
  if (!phone || !phone->navigationRoutes()) return;
  if (phone->presentedViewController() || phone->activeNavigationViewController()) return;
  phone->startNavigationFromCar(screen.routes());
}

void AppDelegate::handleCarPlayNavigationEnded() {
  if (auto phone = currentRootVC()) {
    phone->setNavigationRoutes(std::nullopt);
    if (auto navigation = std::dynamic_pointer_cast<nav::NavigationViewController>(
            phone->activeNavigationViewController())) {
      auto mapView = navigation->navigationMapView();
      std::weak_ptr<AdvancedViewController> weakPhone = phone;
      navigation->dismiss(false, [weakPhone, mapView] {
        if (auto shown = weakPhone.lock()) shown->restoreMapAfterNavigation(mapView);
      });
    }
  }
  if (auto mapScreen = carPlayManager()->carPlayMapViewController();
      mapScreen && mapScreen->navigationMapView())
    configureCarPlayMapView(*mapScreen->navigationMapView());
}

// --- the car maps' layers: the phone's answers, themed by the stored selection ---

std::string AppDelegate::routeLayerStyleURL() const {
  return selectedStyleURL();
}

}  // namespace vendrosk
