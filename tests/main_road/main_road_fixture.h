#pragma once

#include <map>
#include <string>
#include <vector>

#include "app_screen/app_screen_fixture.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/event_dispatch.h"

namespace vendrosk::testing {

// Places of Monaco a few metres from a street, and a point in the sea.
inline const std::map<std::string, location::Coordinate> kPlaces = {
    {"stadium", {43.72775, 7.41556}}, {"larvotto", {43.74460, 7.43420}}, {"casino", {43.73936, 7.42765}},
    {"port", {43.73493, 7.42094}},    {"palace", {43.73130, 7.42010}},
};
inline constexpr location::Coordinate kSea{43.7200, 7.4400};

// The map screen with the user standing at a place, driven by touches on its window.
class MainRoadTest : public AppScreenTest {
 protected:
  AdvancedViewController& mapWithFixAt(const std::string& place, const std::string& styleURL = {}) {
    auto& screen = launchToMap(styleURL);
    deliver(fixAt(kPlaces.at(place)));
    advance(2);  // the first fix's camera move
    return screen;
  }

  ui::Window& window() { return *app->window(); }
  AdvancedViewController& screen() { return *app->mapScreen(); }
  mapkit::Map& map() { return screen().navigationMapView()->mapView()->map(); }
  nav::CarPlayManager& carPlay() { return *AppDelegate::shared()->carPlayManager(); }

  // A long press on the map where `destination` is: the camera is put over it first.
  void longPressOn(location::Coordinate destination) {
    map().setCamera(mapkit::CameraOptions{.center = destination, .zoom = 16});
    window().layoutNow();
    ui::TouchInjector(window()).longPress(map().point(destination), 0.8);
    queue().runUntilIdle();
  }
  // The routes computed for a destination, applied once the main queue has run.
  void requestAndWait(location::Coordinate destination) {
    AdvancedViewControllerTestApi(screen()).requestRoute(destination.latitude, destination.longitude);
    queue().runUntilIdle();
  }

  std::vector<std::string> eventNames() const { return env.analytics.names(); }
  std::optional<analytics::Parameters> lastEvent(const std::string& name) const {
    std::optional<analytics::Parameters> found;
    for (const auto& event : env.analytics.events()) {
      if (event.name == name) found = event.parameters.value_or(analytics::Parameters{});
    }
    return found;
  }
  std::shared_ptr<ui::AlertController> presentedAlert() {
    return std::dynamic_pointer_cast<ui::AlertController>(screen().presentedViewController());
  }
  std::vector<testsupport::CarPlayRequest::Kind> carPlayKinds() const { return carPlayRequests->kinds(); }
};

}  // namespace vendrosk::testing
