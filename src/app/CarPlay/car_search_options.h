#pragma once

#include <string>

#include "kits/search/forward_geocoder.h"
#include "platform/location/location_manager.h"

namespace vendrosk {

// Made on first use with three-kilometre accuracy and never started: only its last known fix is
// read, to put the car search's nearby places first.
location::LocationManager& geocodingLocationManager();

// The car search's geocoding request for `text`: near the last known fix, in the user's locale
// unless it is English, any kind of place but postal codes, at most 10, with routable locations.
search::GeocodeOptions makeForwardGeocodeOptions(const std::string& text);

}  // namespace vendrosk
