#pragma once

#include <string>
#include <string_view>

#include "kits/map/puck.h"
#include "platform/render/image.h"

namespace vendrosk {

// Which puck a map in the style at `styleURL` wears: its theme's image and scale, else the
// image "puck" at scale 3.
struct ThemedPuckLook {
  std::string imageName;
  double scale = 0;
};
ThemedPuckLook themedPuckLook(std::string_view styleURL);

// The puck every themed map wears: the theme's image on top and for the bearing, at the theme's
// scale, without shadow, accuracy ring or pulse.
mapkit::Puck2DConfiguration themedPuckConfiguration(ui::ImagePtr image, double scale);

}  // namespace vendrosk
