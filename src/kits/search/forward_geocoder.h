#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kits/search/matching.h"
#include "kits/search/place_index.h"
#include "kits/search/search_error.h"
#include "platform/location/coordinate.h"

namespace search {

// What to look up, kept exactly as given.
struct GeocodeOptions {
  std::string query;
  std::optional<location::Coordinate> focalLocation;  // places nearer to it come first
  std::string locale;                                 // identifier such as "fr_MC"; "" for none
  std::size_t maximumResultCount = kMaxSuggestions;
};

struct Placemark {
  std::string name;
  std::vector<std::string> formattedAddressLines;  // {"12 Rue Grimaldi", "98000 Monaco"}
  location::Coordinate location;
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
