/*
 * Looks up a query in a place index and turns each match into a placemark. start copies the
 * options and index source into a task on the main queue. There, geocode fetches the index, runs
 * findMatches with the focal location, limit and scopes, and builds placemarks in match order,
 * passing along any error from matching.
 */
#include "kits/search/forward_geocoder.h"

#include "kits/search/address_format.h"
#include "kits/search/routable_location.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/text.h"

namespace search {
namespace {

Placemark placemarkOf(const PlaceIndex& index, const IndexEntry& entry, bool withRoutableLocations) {
  Placemark placemark;
  placemark.name = entry.name;
  placemark.description = entry.description;
  // A postcode or town alone tells less than the description does.
  if (!entry.address.street.empty()) placemark.formattedAddressLines = formattedAddressLines(entry.address);
  // A qualified name exists only when there are address lines. It starts with the name and skips
  // any line equal to it, so the name is not repeated.
  if (!placemark.formattedAddressLines.empty()) {
    std::vector<std::string> parts{entry.name};
    for (const std::string& line : placemark.formattedAddressLines)
      if (line != entry.name) parts.push_back(line);
    placemark.qualifiedName = foundation::join(parts, ", ");
  }
  placemark.location = entry.coordinate;
  if (withRoutableLocations) {
    // The list is created empty when asked for, so a place with no nearby car road gets an empty
    // list rather than none.
    placemark.routableLocations.emplace();
    if (const auto& region = index.region()) {
      if (const auto stop = nearestCarRoadPoint(*region, entry.coordinate))
        placemark.routableLocations->push_back(*stop);
    }
  }
  placemark.scope = entry.scope;
  // Every placemark takes the index's country code, whatever the entry.
  placemark.regionCode = index.countryCode();
  return placemark;
}

GeocodeResult geocode(const GeocodeOptions& options, const PlaceIndexSource& indexSource) {
  const auto index = indexSource ? indexSource() : nullptr;
  // A missing source, or a source that yields no index, gives no placemarks and the not-ready
  // error.
  if (!index) return {{}, indexNotReadyError()};
  const MatchResult found = findMatches(
      *index, options.query,
      {.near = options.focalLocation, .limit = options.maximumResultCount, .scopes = options.allowedScopes});
  // An error from matching is returned together with whatever matches came back.
  GeocodeResult result{{}, found.error};
  for (const Match& match : found.matches)
    result.placemarks.push_back(
        placemarkOf(*index, index->entry(match.entry), options.includesRoutableLocations));
  return result;
}

}  // namespace

ForwardGeocoder::ForwardGeocoder(GeocodeOptions options, PlaceIndexSource indexSource)
    : options_(std::move(options)), indexSource_(std::move(indexSource)) {}

void ForwardGeocoder::start(Completion completion) const {
  foundation::MainQueue::main().async(
      [options = options_, indexSource = indexSource_, completion = std::move(completion)] {
        // An empty completion means the lookup is not run at all.
        if (completion) completion(geocode(options, indexSource));
      });
}

}  // namespace search
