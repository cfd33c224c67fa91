#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kits/map/layers.h"

namespace nav {
class NavigationMapView;
}

namespace vendrosk {

// The answers a map screen gives when a navigation map view asks for its route and waypoint
// layers. `styleURL` names the style in use; its catalogue theme dresses the layers. A URL that
// no catalogue entry has gets a plain look instead (deliberately not entry 0's theme).
// The phone screen passes its current style URL, the car screen the stored selection.

// Line of one route: only an identifier containing "main" gets the theme's route colour.
mapkit::LineLayer themedRouteLineLayer(std::string_view styleURL, const std::string& identifier,
                                       const std::string& sourceIdentifier);

// Casing under every route alike.
mapkit::LineLayer themedRouteCasingLineLayer(std::string_view styleURL, const std::string& identifier,
                                             const std::string& sourceIdentifier);

// Waypoint icons (completed waypoints hidden). Registers the icon image on the asking map view's
// current style first, on every call, so the image survives style reloads.
mapkit::SymbolLayer themedWaypointSymbolLayer(std::string_view styleURL,
                                              nav::NavigationMapView& askingMapView,
                                              const std::string& identifier,
                                              const std::string& sourceIdentifier);

// No disc is drawn under waypoints.
inline std::optional<mapkit::CircleLayer> themedWaypointCircleLayer() {
  return std::nullopt;
}

}  // namespace vendrosk
