#include "kits/navigation/ui/navigation_map_view_appearance.h"

#include <utility>

#include "kits/navigation/ui/appearance_roles.h"
#include "platform/ui/appearance_store.h"

namespace nav {

NavigationMapViewAppearance NavigationMapViewAppearance::forIdiom(ui::UserInterfaceIdiom idiom) {
  NavigationMapViewAppearance appearance;
  const auto& store = ui::AppearanceStore::shared();
  const std::pair<const char*, ui::Color*> fields[] = {
      {slots::maneuverArrowColor, &appearance.maneuverArrowColor},
      {slots::maneuverArrowStrokeColor, &appearance.maneuverArrowStrokeColor},
      {slots::routeCasingColor, &appearance.routeCasingColor},
      {slots::alternativeRouteColor, &appearance.alternativeRouteColor},
      {slots::alternativeRouteCasingColor, &appearance.alternativeRouteCasingColor},
      {slots::routeAnnotationColor, &appearance.routeAnnotationColor},
      {slots::selectedRouteAnnotationColor, &appearance.selectedRouteAnnotationColor},
      {slots::routeAnnotationTextColor, &appearance.routeAnnotationTextColor},
      {slots::selectedRouteAnnotationTextColor, &appearance.selectedRouteAnnotationTextColor},
      {slots::routeAnnotationCaptionColor, &appearance.routeAnnotationCaptionColor},
      {slots::selectedRouteAnnotationCaptionColor, &appearance.selectedRouteAnnotationCaptionColor},
      {slots::waypointColor, &appearance.waypointColor},
      {slots::waypointStrokeColor, &appearance.waypointStrokeColor},
  };
  for (const auto& [slot, field] : fields) {
    if (auto color = store.color(roles::navigationMapView, idiom, std::nullopt, slot)) *field = *color;
  }
  return appearance;
}

}  // namespace nav
