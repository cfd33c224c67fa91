#pragma once

#include "kits/navigation/ui/kit_colors.h"
#include "platform/graphics/color.h"
#include "platform/ui/device.h"

namespace nav {

// The colours a navigation map view draws with: the kit's own, replaced slot by slot by the
// appearance settings of the view's idiom.
struct NavigationMapViewAppearance {
  ui::Color maneuverArrowColor = ui::Color::white();
  ui::Color maneuverArrowStrokeColor = ui::Color::rgba(0.16, 0.35, 0.77);
  ui::Color routeCasingColor = ui::Color::rgba(0.12, 0.30, 0.70);
  ui::Color alternativeRouteColor = ui::Color::rgba(0.54, 0.65, 0.82);
  ui::Color alternativeRouteCasingColor = ui::Color::rgba(0.36, 0.45, 0.62);
  ui::Color routeAnnotationColor = ui::Color::white();
  ui::Color selectedRouteAnnotationColor = kKitBlue;
  ui::Color routeAnnotationTextColor = ui::Color::rgba(0.1, 0.1, 0.1);
  ui::Color selectedRouteAnnotationTextColor = ui::Color::white();
  ui::Color routeAnnotationCaptionColor = ui::Color::rgba(0.4, 0.4, 0.4);
  ui::Color selectedRouteAnnotationCaptionColor = ui::Color::rgba(0.85, 0.9, 1.0);
  ui::Color waypointColor = kKitBlue;
  ui::Color waypointStrokeColor = ui::Color::white();

  // The kit's colours with the settings of `idiom` applied.
  static NavigationMapViewAppearance forIdiom(ui::UserInterfaceIdiom idiom);

  bool operator==(const NavigationMapViewAppearance&) const = default;
};

// The main route's line colour (the kit gives no setting for it; delegates restyle it).
inline constexpr ui::Color kMainRouteLineColor = kKitBlue;

}  // namespace nav
