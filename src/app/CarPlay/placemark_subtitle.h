#pragma once

#include <string>

#include "kits/search/forward_geocoder.h"

namespace vendrosk {

// The short address line shown under a place's name in the car search: the place's address
// lines shortened by its kind and region, joined with the localised "ADDRESS_LINE_SEPARATOR".
// A place without address lines shows its description instead.
std::string placemarkSubtitle(const search::Placemark& place);

}  // namespace vendrosk
