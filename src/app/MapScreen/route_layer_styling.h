#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kits/map/layers.h"
#include "kits/navigation/ui/navigation_map_view.h"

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

// The four layer answers, given alike by every themed map's delegate (the phone screen for its
// map, the app delegate for the car's maps): route line, casing and waypoint icons in the theme of
// the style `routeLayerStyleURL` names, and no disc under waypoints.
class ThemedRouteLayers : public nav::NavigationMapViewDelegate {
 public:
  std::optional<mapkit::LineLayer> routeLineLayer(nav::NavigationMapView& mapView,
                                                  const std::string& identifier,
                                                  const std::string& sourceIdentifier) override;
  std::optional<mapkit::LineLayer> routeCasingLineLayer(nav::NavigationMapView& mapView,
                                                        const std::string& identifier,
                                                        const std::string& sourceIdentifier) override;
  std::optional<mapkit::SymbolLayer> waypointSymbolLayer(nav::NavigationMapView& mapView,
                                                         const std::string& identifier,
                                                         const std::string& sourceIdentifier) override;
  std::optional<mapkit::CircleLayer> waypointCircleLayer(nav::NavigationMapView& mapView,
                                                         const std::string& identifier,
                                                         const std::string& sourceIdentifier) override;

 protected:
  // The style whose theme dresses the layers, read at every question.
  virtual std::string routeLayerStyleURL() const = 0;
};

}  // namespace vendrosk
