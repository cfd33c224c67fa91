/*
 * Builds the car search's forward-geocoding request, biased toward the last fix of a location
 * manager that is made once and shared.
 */
#include "app/CarPlay/car_search_options.h"

#include "platform/foundation/locale.h"

namespace vendrosk {

location::LocationManager& geocodingLocationManager() {
  // The lambda runs only on the first call; C++ runs a function-local static's initialisation
  // once, even across threads.
  static location::LocationManager manager = [] {
    location::LocationManager made;
    made.desiredAccuracy = location::accuracy::threeKilometers;
    return made;
  }();
  return manager;
}

search::GeocodeOptions makeForwardGeocodeOptions(const std::string& text) {
  search::GeocodeOptions options;
  options.query = text;
  if (const auto last = geocodingLocationManager().location()) options.focalLocation = last->coordinate;
  const foundation::Locale locale = foundation::Locale::current();
  // Only a non-English language sets a locale; for English the geocoder's default is left in
  // place.
  if (locale.languageCode != "en") options.locale = locale.identifier;
  options.allowedScopes = search::ScopeSet::all().without(search::Scope::postalCode);
  options.maximumResultCount = 10;
  options.includesRoutableLocations = true;
  return options;
}

}  // namespace vendrosk
