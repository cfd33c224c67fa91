/*
 * Looks up a map style's puck image name and scale, with a built-in fallback, and builds the plain
 * 2D puck that shows that image.
 */
#include "app/Styles/themed_puck.h"

#include "app/Styles/style_catalogue.h"

namespace vendrosk {

ThemedPuckLook themedPuckLook(std::string_view styleURL) {
  if (const MapStyle* style = styleWithURL(styleURL))
    return {style->theme.puckImageName, style->theme.puckScale};
  // Used when no catalogue style matches the URL.
  return {"puck", 3.0};
}

mapkit::Puck2DConfiguration themedPuckConfiguration(ui::ImagePtr image, double scale) {
  mapkit::Puck2DConfiguration puck;
  puck.topImage = image;
  // The image is copied into topImage first and only then moved here, so these two lines must stay
  // in this order.
  puck.bearingImage = std::move(image);
  puck.shadowImage = nullptr;
  puck.scale = scale;
  puck.showsAccuracyRing = false;
  puck.pulsing = std::nullopt;
  puck.opacity = 1;
  return puck;
}

}  // namespace vendrosk
