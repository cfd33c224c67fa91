#pragma once

#include <string>

#include "app/Styles/style_theme.h"
#include "platform/foundation/uuid.h"

namespace vendrosk {

// One catalogue entry: a map design on the map service plus the theme that goes with it.
// The style is stored and found by `url`; `id` only tells entries apart in lists and is made
// afresh every launch.
struct MapStyle {
  foundation::UUID id;
  std::string name;  // display name, not localised
  std::string url;
  std::string assetName;  // thumbnail artwork
  StyleTheme theme;
  bool shows3DBuildings = false;
  friend bool operator==(const MapStyle&, const MapStyle&) = default;
};

}  // namespace vendrosk
