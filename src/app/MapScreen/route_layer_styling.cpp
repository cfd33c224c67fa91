/*
 * Builds the map layers that draw routes and waypoints. They take their look from the catalogue
 * theme of the given style URL, or from fixed fallback values when the catalogue has no such
 * style. The three free functions do the work. ThemedRouteLayers forwards the navigation map
 * view's layer requests to them with the URL its subclass reports at each request, and declines
 * the waypoint circle layer.
 */
#include "app/MapScreen/route_layer_styling.h"

#include "app/Styles/style_catalogue.h"
#include "kits/navigation/ui/navigation_map_view.h"
#include "platform/graphics/system_colors.h"
#include "platform/render/image.h"

namespace vendrosk {
namespace {

// The gray of the lines when the style has no theme (the main one is system blue).
constexpr ui::Color kGray = ui::Color::rgba(0.5, 0.5, 0.5);
constexpr const char* kFallbackWaypointImage = "general_waypoint";
// Icon scale used when no theme applies.
constexpr double kFallbackWaypointIconSize = 0.6;

const StyleTheme* themeFor(std::string_view styleURL) {
  const MapStyle* style = styleWithURL(styleURL);
  // Null for an unknown URL, which sends every caller to its fallback branch.
  return style ? &style->theme : nullptr;
}

}  // namespace

mapkit::LineLayer themedRouteLineLayer(std::string_view styleURL, const std::string& identifier,
                                       const std::string& sourceIdentifier) {
  mapkit::LineLayer layer;
  layer.id = identifier;
  layer.source = sourceIdentifier;
  // A plain substring test: "route-main" and "mainRoute" both count; any identifier without "main"
  // gets the gray.
  const bool isMain = identifier.find("main") != std::string::npos;
  if (const StyleTheme* theme = themeFor(styleURL)) {
    layer.lineColor = isMain ? theme->routeColor : kGray.withAlpha(0.6);
    layer.lineWidth = theme->routeWidth;
    layer.lineOpacity = theme->routeOpacity;
    // Without a theme dash pattern the dash array keeps the layer's default.
    if (theme->routeDashPattern) layer.lineDasharray = *theme->routeDashPattern;
  } else {
    // Fallback: a blue main route or gray alternatives at 0.7 alpha, width 6, fully opaque.
    layer.lineColor = isMain ? ui::kSystemBlue : kGray.withAlpha(0.7);
    layer.lineWidth = 6;
    layer.lineOpacity = 1.0;
  }
  layer.lineCap = ui::LineCap::round;
  layer.lineJoin = ui::LineJoin::round;
  return layer;
}

mapkit::LineLayer themedRouteCasingLineLayer(std::string_view styleURL, const std::string& identifier,
                                             const std::string& sourceIdentifier) {
  mapkit::LineLayer layer;
  layer.id = identifier;
  layer.source = sourceIdentifier;
  if (const StyleTheme* theme = themeFor(styleURL)) {
    layer.lineColor = theme->casingColor;
    layer.lineWidth = theme->casingWidth;
    // Themed casings take the theme's colour and width but a fixed 0.7 opacity.
    layer.lineOpacity = 0.7;
  } else {
    layer.lineColor = ui::Color::white().withAlpha(0.8);
    layer.lineWidth = 8;
    layer.lineOpacity = 0.8;
  }
  layer.lineCap = ui::LineCap::round;
  layer.lineJoin = ui::LineJoin::round;
  return layer;
}

mapkit::SymbolLayer themedWaypointSymbolLayer(std::string_view styleURL,
                                              nav::NavigationMapView& askingMapView,
                                              const std::string& identifier,
                                              const std::string& sourceIdentifier) {
  mapkit::SymbolLayer layer;
  layer.id = identifier;
  layer.source = sourceIdentifier;
  const StyleTheme* theme = themeFor(styleURL);
  const std::string imageName = theme ? theme->waypointImageName : kFallbackWaypointImage;
  const double iconSize = theme ? theme->waypointIconSize : kFallbackWaypointIconSize;

  // Only an image that can be found is registered; otherwise the layer still names it.
  if (auto image = ui::Image::named(imageName)) {
    // A failed registration still leaves the layer naming the image; nothing to report.
    (void)askingMapView.mapView()->map().style().addImage(imageName, image, /*sdf=*/false, ui::EdgeInsets{});
  }

  // Keeps features whose waypointCompleted is not true, which includes features lacking that
  // property.
  layer.filter = mapkit::Json::array({"!=", mapkit::Json::array({"get", "waypointCompleted"}), true});
  layer.iconImage = imageName;
  layer.iconSize = iconSize;
  layer.iconAnchor = mapkit::IconAnchor::bottom;
  // Icons draw even where they collide with other symbols, and do not push other symbols out.
  layer.iconAllowOverlap = true;
  layer.iconIgnorePlacement = true;
  return layer;
}

std::optional<mapkit::LineLayer> ThemedRouteLayers::routeLineLayer(nav::NavigationMapView&,
                                                                   const std::string& identifier,
                                                                   const std::string& sourceIdentifier) {
  // The map view is not needed for lines; the style URL is read fresh on each request, so a style
  // change applies at the next one.
  return themedRouteLineLayer(routeLayerStyleURL(), identifier, sourceIdentifier);
}

std::optional<mapkit::LineLayer> ThemedRouteLayers::routeCasingLineLayer(
    nav::NavigationMapView&, const std::string& identifier, const std::string& sourceIdentifier) {
  return themedRouteCasingLineLayer(routeLayerStyleURL(), identifier, sourceIdentifier);
}

std::optional<mapkit::SymbolLayer> ThemedRouteLayers::waypointSymbolLayer(
    nav::NavigationMapView& mapView, const std::string& identifier, const std::string& sourceIdentifier) {
  // The waypoint layer needs the asking map view to register its icon on that view's current
  // style.
  return themedWaypointSymbolLayer(routeLayerStyleURL(), mapView, identifier, sourceIdentifier);
}

std::optional<mapkit::CircleLayer> ThemedRouteLayers::waypointCircleLayer(nav::NavigationMapView&,
                                                                          const std::string&,
                                                                          const std::string&) {
  // nullopt declines this layer, so no circle layer is added for waypoints.
  return std::nullopt;
}

}  // namespace vendrosk
