#pragma once

#include <memory>
#include <vector>

#include "kits/navigation/navigation_provider.h"
#include "kits/navigation/ui/navigation_map_view.h"
#include "kits/navigation/ui/navigation_style.h"

namespace nav {

// A car screen's own view of the trip session, sized for the car display; null without a provider.
std::shared_ptr<NavigationMapView> makeCarMapView(const std::shared_ptr<NavigationProvider>& provider);

// Applies the car's style among `styles` (the night one, else the first) to `mapView`, loading its
// design unless the map already shows it. Returns the style applied, null when there is none.
std::shared_ptr<NavigationStyle> applyCarStyle(const std::vector<std::shared_ptr<NavigationStyle>>& styles,
                                               NavigationMapView* mapView);

}  // namespace nav
