#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kits/search/matching.h"
#include "kits/search/place_index.h"
#include "kits/search/scope.h"
#include "kits/search/search_error.h"
#include "platform/location/coordinate.h"

namespace search {

// What to look up, kept exactly as given.
struct GeocodeOptions {
  std::string query;
  std::optional<location::Coordinate> focalLocation;  // places nearer to it come first
  std::string locale;                                 // identifier such as "fr_MC"; "" for none
  std::size_t maximumResultCount = kMaxSuggestions;
  ScopeSet allowedScopes = ScopeSet::all();
  bool includesRoutableLocations = false;
};

struct Placemark {
  std::string name;  // the formatted name: "Café de Paris"
  std::optional<std::string>
      qualifiedName;        // with its address: "Café de Paris, 1 Place du Casino, 98000 Monaco"
  std::string description;  // what it is: "Restaurant", "Street"
  std::vector<std::string> formattedAddressLines;  // {"12 Rue Grimaldi", "98000 Monaco"}
  location::Coordinate location;
  // Where a car stops for it (the nearest point of a road cars may use); only when asked for,
  // and empty when no such road is near.
  std::optional<std::vector<location::Coordinate>> routableLocations;
  Scope scope = Scope::pointOfInterest;
  std::string regionCode;  // ISO 3166-1 code of the region's country: "MC"; "" when unknown
  // The code of the enclosing administrative region, such as "US-IL"; none where the region data
  // has no such regions.
  std::optional<std::string> administrativeRegionCode;
};

struct GeocodeResult {
  std::vector<Placemark> placemarks;  // best first
  std::optional<SearchError> error;
};

// Turns a place name or address into placemarks over the same index the search engine uses.
class ForwardGeocoder {
 public:
  using Completion = std::function<void(const GeocodeResult&)>;

  ForwardGeocoder(GeocodeOptions options, PlaceIndexSource indexSource);

  const GeocodeOptions& options() const { return options_; }
  // Returns at once; `completion` runs on the main queue, even after the geocoder is gone.
  void start(Completion completion) const;

 private:
  GeocodeOptions options_;
  PlaceIndexSource indexSource_;
};

}  // namespace search
