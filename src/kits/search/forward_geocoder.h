#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kits/search/matching.h"
#include "kits/search/place_index.h"
#include "kits/search/search_error.h"
#include "platform/location/coordinate.h"

namespace search {

// The kinds of place a geocoder tells apart.
enum class PlaceScope {
  country,
  region,
  district,
  postalCode,
  place,
  locality,
  neighborhood,
  address,
  pointOfInterest
};

// Every kind there is.
inline const std::set<PlaceScope> kAllPlaceScopes = {
    PlaceScope::country,      PlaceScope::region,  PlaceScope::district,
    PlaceScope::postalCode,   PlaceScope::place,   PlaceScope::locality,
    PlaceScope::neighborhood, PlaceScope::address, PlaceScope::pointOfInterest};

// What to look up, kept exactly as given.
struct GeocodeOptions {
  std::string query;
  std::optional<location::Coordinate> focalLocation;  // places nearer to it come first
  std::string locale;                                 // identifier such as "fr_MC"; "" for none
  std::size_t maximumResultCount = kMaxSuggestions;
  std::set<PlaceScope> allowedScopes = kAllPlaceScopes;  // places of other kinds are left out
  bool includesRoutableLocations = false;
};

struct Placemark {
  std::string name;
  std::vector<std::string> formattedAddressLines;  // {"12 Rue Grimaldi", "98000 Monaco"}; empty: no address
  location::Coordinate location;
  PlaceScope scope = PlaceScope::pointOfInterest;
  std::string qualifiedName;  // name and address in one line: "Café de Paris, Place du Casino, Monaco"
  std::string description;    // what it is: "Restaurant", else the qualified name
  // Where a car can reach the place (asked for with includesRoutableLocations); none when unknown.
  std::optional<std::vector<location::Coordinate>> routableLocations;
  // The enclosing region's code, such as "US-IL"; none where the region data has no regions.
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
