/*
 * Builds the colours a navigation map view draws with for one idiom. It starts from the struct's
 * default colours. For each of the thirteen fields, it asks the shared appearance store for a
 * colour under the navigation map view role, that idiom and the field's slot. A slot with no
 * stored colour keeps its default.
 */
#include "kits/navigation/ui/navigation_map_view_appearance.h"

#include <utility>

#include "kits/navigation/ui/appearance_roles.h"
#include "platform/ui/appearance.h"

namespace nav {

NavigationMapViewAppearance NavigationMapViewAppearance::forIdiom(ui::UserInterfaceIdiom idiom) {
  NavigationMapViewAppearance appearance;
  const auto& store = ui::AppearanceStore::shared();
  // Pairs each slot name with the address of the field it fills, so one loop covers every field.
  // The pointers aim into the local `appearance`, which is returned by value after the loop.
  const std::pair<std::string_view, ui::Color*> fields[] = {
      {nav::appearance_slot::kManeuverArrowColor, &appearance.maneuverArrowColor},
      {nav::appearance_slot::kManeuverArrowStrokeColor, &appearance.maneuverArrowStrokeColor},
      {nav::appearance_slot::kRouteCasingColor, &appearance.routeCasingColor},
      {nav::appearance_slot::kAlternativeRouteColor, &appearance.alternativeRouteColor},
      {nav::appearance_slot::kAlternativeRouteCasingColor, &appearance.alternativeRouteCasingColor},
      {nav::appearance_slot::kRouteAnnotationColor, &appearance.routeAnnotationColor},
      {nav::appearance_slot::kSelectedRouteAnnotationColor, &appearance.selectedRouteAnnotationColor},
      {nav::appearance_slot::kRouteAnnotationTextColor, &appearance.routeAnnotationTextColor},
      {nav::appearance_slot::kSelectedRouteAnnotationTextColor, &appearance.selectedRouteAnnotationTextColor},
      {nav::appearance_slot::kRouteAnnotationCaptionColor, &appearance.routeAnnotationCaptionColor},
      {nav::appearance_slot::kSelectedRouteAnnotationCaptionColor,
       &appearance.selectedRouteAnnotationCaptionColor},
      {nav::appearance_slot::kWaypointColor, &appearance.waypointColor},
      {nav::appearance_slot::kWaypointStrokeColor, &appearance.waypointStrokeColor},
  };
  for (const auto& [slot, field] : fields) {
    // A missing setting leaves the field's default in place; only a found colour overwrites it.
    if (auto color =
            store.get<ui::Color>(nav::appearance_role::kNavigationMapView, idiom, std::nullopt, slot))
      *field = *color;
  }
  return appearance;
}

}  // namespace nav
