#include "app/Styles/themed_puck.h"

namespace vendrosk {

mapkit::Puck2DConfiguration themedPuckConfiguration(ui::ImagePtr image, double scale) {
  mapkit::Puck2DConfiguration puck;
  puck.topImage = image;
  puck.bearingImage = std::move(image);
  puck.shadowImage = nullptr;
  puck.scale = scale;
  puck.showsAccuracyRing = false;
  puck.pulsing = std::nullopt;
  puck.opacity = 1;
  return puck;
}

}  // namespace vendrosk
