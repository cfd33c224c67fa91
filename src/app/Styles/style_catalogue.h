#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/Styles/map_style.h"

namespace vendrosk {

// The nine map styles, built once on first use (from any thread) and never changed.
// Entry 0 is the default style everywhere.
const std::vector<MapStyle>& allStyles();

// Builds the nine styles with fresh ids, as every launch does; allStyles() keeps its own build.
std::vector<MapStyle> buildStyleCatalogue();

// The first style whose url equals `url` exactly, or null.
const MapStyle* styleWithURL(std::string_view url);

// The stored "selectedMapStyle", or entry 0's URL when none is stored. Not checked against
// the catalogue.
std::string selectedStyleURL();

// The theme of the chosen style, else entry 0's. Reads the user default at every call.
StyleTheme selectedStyleTheme();

}  // namespace vendrosk
