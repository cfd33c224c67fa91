/*
 * Builds the car screen's map view from the provider's streams, and picks and applies a car style
 * to it.
 */
#include "kits/navigation/ui/car_map.h"

#include <algorithm>

#include "kits/map/style_url.h"

namespace nav {

std::shared_ptr<NavigationMapView> makeCarMapView(const std::shared_ptr<NavigationProvider>& provider) {
  if (!provider) return nullptr;
  auto& streams = provider->navigation();
  return std::make_shared<NavigationMapView>(
      streams.locationMatching().map([](const MapMatchingState& state) { return state.location; }),
      streams.routeProgress().map([](const RouteProgressState& state) { return state.routeProgress; }),
      ui::DisplayEnvironment::carPlay().bounds(), ui::UserInterfaceIdiom::carPlay);
}

std::shared_ptr<NavigationStyle> applyCarStyle(const std::vector<std::shared_ptr<NavigationStyle>>& styles,
                                               NavigationMapView* mapView) {
  // Null entries are skipped when looking for night, but a null first entry is still the fallback
  // and makes the result null.
  auto night = std::find_if(styles.begin(), styles.end(), [](const auto& style) {
    return style && style->styleType() == StyleType::night;
  });
  auto style = night != styles.end() ? *night : (styles.empty() ? nullptr : styles.front());
  if (!style || !mapView) return nullptr;
  style->apply();
  mapView->reloadAppearance();
  const std::string& url = style->mapStyleURL();
  auto& map = mapView->mapView()->map();
  // Compared with the requested style, so a style already asked for is not loaded again.
  if (mapkit::isValidStyleURI(url) && map.requestedStyleURI() != url) map.loadStyle(url);
  return style;
}

}  // namespace nav
