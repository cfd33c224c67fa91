/*
 * Builds and drives the car's map screen. The constructor makes the car map view, sets the follow
 * zoom and applies the styles; loadView installs that view and subscribes to the provider's
 * matched locations. Each location fix eases the camera to the driver while following is on.
 * showPreview turns following off, and removePreview clears the routes, restores the follow zoom
 * and turns following back on. zoomIn and zoomOut step from the camera's target zoom.
 */
#include "kits/navigation/ui/carplay_map_view_controller.h"

#include "kits/navigation/ui/car_map.h"

namespace nav {

namespace {

// Room the preview panel and the buttons take on the car screen.
constexpr ui::EdgeInsets kPreviewInsets{70, 340, 24, 86};
constexpr double kZoomStep = 1;
constexpr double kEase = 0.6;

}  // namespace

CarPlayMapViewController::CarPlayMapViewController(std::shared_ptr<NavigationProvider> provider,
                                                   Styles styles)
    : provider_(std::move(provider)), styles_(std::move(styles)), mapView_(makeCarMapView(provider_)) {
  // makeCarMapView may give none; every method here then returns early, and loadView falls back to
  // the base view.
  if (!mapView_) return;
  mapView_->setShowcaseEdgeInsets(kPreviewInsets);
  // The app restyles this map too; its routes must survive every new design.
  mapView_->keepRoutesAcrossStyleLoads();
  mapView_->mapView()->map().setCamera(mapkit::CameraOptions{.zoom = kFollowZoom});
  applyStyle();
}

void CarPlayMapViewController::loadView() {
  if (!mapView_) return ui::ViewController::loadView();
  mapView_->setFrame(displayEnvironment().bounds());
  setView(mapView_);
  // Without a provider, no location subscription is made.
  if (!provider_) return;
  std::weak_ptr<CarPlayMapViewController> weak =
      std::static_pointer_cast<CarPlayMapViewController>(shared_from_this());
  subscriptions_.insert(
      provider_->navigation().locationMatching().sink([weak](const MapMatchingState& state) {
        if (auto self = weak.lock()) self->handleLocation(state.location);
      }));
  // Centres the map on the provider's last known fix instead of waiting for the next report.
  if (const auto& latest = provider_->latestLocation()) handleLocation(*latest);
}

void CarPlayMapViewController::setStyles(Styles styles) {
  styles_ = std::move(styles);
  // Cleared first, so that if applyCarStyle yields no style, activeStyle() reports none rather
  // than a style from the old list.
  activeStyle_.reset();
  applyStyle();
}

void CarPlayMapViewController::applyStyle() {
  if (auto style = applyCarStyle(styles_, mapView_.get())) activeStyle_ = std::move(style);
}

void CarPlayMapViewController::handleLocation(const location::Location& fix) {
  if (!following_ || !mapView_) return;
  mapkit::CameraOptions camera;
  camera.center = fix.coordinate;
  mapView_->mapView()->map().easeCamera(camera, kEase, ui::AnimationCurve::linear);
}

void CarPlayMapViewController::zoomIn() {
  if (!mapView_) return;
  auto& map = mapView_->mapView()->map();
  // Steps from the target zoom, not the shown one, so taps during an ease add up: a second tap
  // while easing from 16 to 17 aims at 18.
  map.easeCamera(mapkit::CameraOptions{.zoom = map.targetCameraState().zoom + kZoomStep}, kEase,
                 ui::AnimationCurve::easeInOut);
}

void CarPlayMapViewController::zoomOut() {
  if (!mapView_) return;
  auto& map = mapView_->mapView()->map();
  map.easeCamera(mapkit::CameraOptions{.zoom = map.targetCameraState().zoom - kZoomStep}, kEase,
                 ui::AnimationCurve::easeInOut);
}

void CarPlayMapViewController::followDriver() {
  following_ = true;
  if (mapView_ && mapView_->latestLocation()) handleLocation(*mapView_->latestLocation());
}

void CarPlayMapViewController::showPreview(const RouteSet& routes) {
  if (!mapView_) return;
  // Off, so the next fix does not pull the camera away from the fitted routes.
  following_ = false;
  mapView_->showcase(routes, {}, {RouteAnnotationKind::relativeDurationsOnAlternative}, false, 1.0);
}

void CarPlayMapViewController::removePreview() {
  if (!mapView_) return;
  mapView_->removeRoutes();
  // The preview's zoom was for the trip: following the driver has its own.
  mapView_->mapView()->map().setCamera(mapkit::CameraOptions{.zoom = kFollowZoom});
  followDriver();
}

}  // namespace nav
