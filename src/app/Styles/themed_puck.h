#pragma once

#include "kits/map/puck.h"
#include "platform/render/image.h"

namespace vendrosk {

// The puck every themed map wears: the theme's image on top and for the bearing, at the theme's
// scale, without shadow, accuracy ring or pulse.
mapkit::Puck2DConfiguration themedPuckConfiguration(ui::ImagePtr image, double scale);

}  // namespace vendrosk
