// The themed puck, the camera at load, the location listener, the first-fix zoom, follow mode
// and the locate-me button.
#include "app/App/app_delegate.h"
#include "app/MapScreen/advanced_view_controller.h"
#include "app/MapScreen/press_feedback.h"
#include "app/Styles/themed_puck.h"
#include "kits/analytics/analytics.h"
#include "platform/foundation/log.h"
#include "platform/render/image.h"
#include "platform/ui/animation.h"

namespace vendrosk {

namespace {
constexpr double kStreetZoom = 17;
constexpr double kJumpDuration = 1.0;
constexpr double kFollowDuration = 0.4;
}  // namespace

// Sets the camera at once, with no animation: street zoom, north up and flat. The centre is filled
// in only when a latest location is known; otherwise the options carry no centre.
void AdvancedViewController::applyInitialCamera() {
  if (!navigationMapView_) return;
  mapkit::CameraOptions options;
  options.zoom = kStreetZoom;
  options.bearing = 0;
  options.pitch = 0;
  if (const auto& latest = navigationMapView_->mapView()->location().latestLocation())
    options.center = latest->coordinate;
  navigationMapView_->mapView()->map().setCamera(options);
}

// The puck image is picked by the current style. If the image is missing, it logs and falls back
// to the default 2D puck, so the map always gets a puck.
void AdvancedViewController::configurePuck(nav::NavigationMapView& mapView) {
  const ThemedPuckLook look = themedPuckLook(currentStyleURL_);
  auto image = ui::Image::named(look.imageName);
  if (!image) {
    foundation::log("Puck image not found: " + look.imageName);
    mapView.setPuckType(mapkit::Puck2DConfiguration::makeDefault());
    return;
  }
  mapView.setPuckType(themedPuckConfiguration(std::move(image), look.scale));
}

// Keeps only the location from each map-matching state and delivers it on the main queue. The weak
// capture stops the subscription from keeping the controller alive. The subscription lives as long
// as its entry in cancellables_.
void AdvancedViewController::startLocationListener() {
  auto weak = weakSelf();
  cancellables_.insert(AppDelegate::navigationProvider()
                           ->navigation()
                           .locationMatching()
                           .map([](const nav::MapMatchingState& state) { return state.location; })
                           .receiveOnMain()
                           .sink([weak](const location::Location& location) {
                             if (auto self = weak.lock()) self->handleLocationUpdate(location);
                           }));
}

// Each update first refreshes the HUD. It then tries the one-time first-fix zoom, then follow
// mode.
void AdvancedViewController::handleLocationUpdate(const location::Location& location) {
  if (hudView) hudView->update(location);
  applyInitialZoomIfNeeded(location);
  followUserIfNeeded(location);
}

// The flag is set before the ease, so only the first update with a map present zooms. If the map
// view is missing, the flag stays false and a later update tries again.
void AdvancedViewController::applyInitialZoomIfNeeded(const location::Location& location) {
  if (hasInitialZoomApplied || !navigationMapView_) return;
  hasInitialZoomApplied = true;
  navigationMapView_->mapView()->map().easeCamera({location.coordinate, kStreetZoom, 0.0, 0.0}, kJumpDuration,
                                                  ui::AnimationCurve::easeOut);
}

// Follows only while follow mode is on and there is no active navigation and no route preview.
// Unlike the jumps, the last two camera fields are left empty rather than set to 0.0.
void AdvancedViewController::followUserIfNeeded(const location::Location& location) {
  if (!isFollowingUser || activeNavigationViewController() || navigationRoutes_ || !navigationMapView_)
    return;
  navigationMapView_->mapView()->map().easeCamera(
      {location.coordinate, kStreetZoom, std::nullopt, std::nullopt}, kFollowDuration,
      ui::AnimationCurve::easeOut);
}

// Any gesture but a single tap turns follow mode off. Taps on the map leave following as it was.
void AdvancedViewController::gestureBegan(mapkit::GestureType type) {
  if (type != mapkit::GestureType::singleTap) isFollowingUser = false;
}

// The analytics event is logged before the location check, so it is recorded even when the button
// does nothing.
void AdvancedViewController::centerOnUserLocation() {
  analytics::Analytics::logEvent("location_button_tapped",
                                 analytics::Parameters{{"map_style", currentStyleURL_}});
  std::optional<location::Location> latest;
  if (navigationMapView_) latest = navigationMapView_->mapView()->location().latestLocation();
  if (!latest) {
    foundation::log("User location not available.");
    return;
  }
  // Press feedback plays only when there is a location to move to. A tap without a fix gives no
  // visual response.
  playPress(locationButton, {.scale = 0.9, .alpha = 1.0});
  // During a preview or navigation the camera still moves, but following stays off.
  if (!activeNavigationViewController() && !navigationRoutes_) isFollowingUser = true;
  navigationMapView_->mapView()->map().easeCamera({latest->coordinate, kStreetZoom, 0.0, 0.0}, kJumpDuration,
                                                  ui::AnimationCurve::easeOut);
  // Free drive is started on every tap that found a location, whatever the preview or navigation
  // state.
  AppDelegate::navigationProvider()->tripSession().startFreeDrive();
}

}  // namespace vendrosk
