#include "kits/navigation/ui/navigation_map_view_appearance.h"

#include <utility>

#include "platform/ui/appearance.h"

namespace nav {

NavigationMapViewAppearance NavigationMapViewAppearance::forIdiom(ui::UserInterfaceIdiom idiom) {
  NavigationMapViewAppearance appearance;
  const auto& store = ui::AppearanceStore::shared();
  const std::pair<std::string_view, ui::Color*> fields[] = {
      {ui::appearance_slot::kManeuverArrowColor, &appearance.maneuverArrowColor},
      {ui::appearance_slot::kManeuverArrowStrokeColor, &appearance.maneuverArrowStrokeColor},
      {ui::appearance_slot::kRouteCasingColor, &appearance.routeCasingColor},
      {ui::appearance_slot::kAlternativeRouteColor, &appearance.alternativeRouteColor},
      {ui::appearance_slot::kAlternativeRouteCasingColor, &appearance.alternativeRouteCasingColor},
      {ui::appearance_slot::kRouteAnnotationColor, &appearance.routeAnnotationColor},
      {ui::appearance_slot::kSelectedRouteAnnotationColor, &appearance.selectedRouteAnnotationColor},
      {ui::appearance_slot::kRouteAnnotationTextColor, &appearance.routeAnnotationTextColor},
      {ui::appearance_slot::kSelectedRouteAnnotationTextColor, &appearance.selectedRouteAnnotationTextColor},
      {ui::appearance_slot::kRouteAnnotationCaptionColor, &appearance.routeAnnotationCaptionColor},
      {ui::appearance_slot::kSelectedRouteAnnotationCaptionColor, &appearance.selectedRouteAnnotationCaptionColor},
      {ui::appearance_slot::kWaypointColor, &appearance.waypointColor},
      {ui::appearance_slot::kWaypointStrokeColor, &appearance.waypointStrokeColor},
  };
  for (const auto& [slot, field] : fields) {
    if (auto color = store.get<ui::Color>(ui::appearance_role::kNavigationMapView, idiom, std::nullopt, slot)) *field = *color;
  }
  return appearance;
}

}  // namespace nav
