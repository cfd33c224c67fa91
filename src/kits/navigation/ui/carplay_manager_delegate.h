#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kits/navigation/localization.h"
#include "kits/navigation/route.h"
#include "platform/carplay/map_template.h"
#include "platform/carplay/template_button.h"
#include "platform/graphics/color.h"

namespace nav {

class CarPlayManager;
class CarPlayNavigationViewController;
class NavigationMapView;

// What the car screen is doing.
enum class CarPlayActivity {
  browsing,
  panningInBrowsingMode,
  panningInNavigationMode,
  previewing,
  navigating
};

// Whether the car map's camera follows the driver or was moved away by the driver.
enum class CarPlayCameraState { following, free };

// A short notice shown over the car map.
struct CarPlayAlert {
  std::string title;
};

// Told what the car screen does and asked how to dress it. Held weakly. Every answer has the
// kit's own behaviour by default; an answer of none for buttons means the kit's own buttons.
class CarPlayManagerDelegate {
 public:
  virtual ~CarPlayManagerDelegate() = default;

  // A car screen has a new navigation map view: the map screen's on every connection, and the
  // navigation screen's when guidance under way is shown again on a new connection.
  virtual void didSetUpMapView(CarPlayManager& /*manager*/, NavigationMapView& /*mapView*/) {}
  // The car's turn-by-turn screen is up.
  virtual void didPresentNavigation(CarPlayManager& /*manager*/,
                                    CarPlayNavigationViewController& /*screen*/) {}
  // The car's turn-by-turn screen closed: the driver ended it (`byCanceling`) or it arrived.
  virtual void didEndNavigation(CarPlayManager& /*manager*/, bool /*byCanceling*/) {}

  virtual std::optional<std::vector<carplay::BarButton>> trailingNavigationBarButtons(
      CarPlayManager& /*manager*/, carplay::MapTemplate& /*map*/, CarPlayActivity /*activity*/) {
    return std::nullopt;
  }
  virtual std::optional<std::vector<carplay::MapButton>> mapButtons(CarPlayManager& /*manager*/,
                                                                    carplay::MapTemplate& /*map*/,
                                                                    CarPlayActivity /*activity*/) {
    return std::nullopt;
  }
  virtual std::optional<std::vector<carplay::BarButton>> leadingNavigationBarButtons(
      CarPlayManager& /*manager*/, carplay::MapTemplate& /*map*/, CarPlayActivity /*activity*/,
      CarPlayCameraState /*camera*/) {
    return std::nullopt;
  }
  // What to tell the driver when routes to a chosen place could not be found; none: nothing.
  virtual std::optional<CarPlayAlert> alertForFailedRouteFetch(CarPlayManager& /*manager*/,
                                                               const std::string& /*reason*/) {
    return CarPlayAlert{localizedText("car_alert_no_route", "No route found")};
  }
  virtual bool shouldPresentArrivalInterface(CarPlayManager& /*manager*/) { return true; }
  virtual bool shouldShowNotificationForManeuver(CarPlayManager& /*manager*/) { return true; }
  virtual bool shouldShowNotificationForNavigationAlert(CarPlayManager& /*manager*/) { return true; }
  virtual bool shouldUpdateNotificationForManeuver(CarPlayManager& /*manager*/) { return true; }
  // The manoeuvre panel's background; none: the kit's own.
  virtual std::optional<ui::Color> guidanceBackgroundColor(CarPlayManager& /*manager*/) {
    return std::nullopt;
  }

  virtual void selectedTripPreview(CarPlayManager& /*manager*/, const RouteSet& /*routes*/) {}
  virtual void willCancelTripPreview(CarPlayManager& /*manager*/) {}
  virtual void didCancelTripPreview(CarPlayManager& /*manager*/) {}
  virtual void didBeginNavigation(CarPlayManager& /*manager*/, const RouteSet& /*routes*/) {}
};

}  // namespace nav
