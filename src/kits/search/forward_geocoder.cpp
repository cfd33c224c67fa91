#include "kits/search/forward_geocoder.h"

#include "kits/search/address_format.h"
#include "platform/foundation/main_queue.h"

namespace search {
namespace {

PlaceScope scopeOf(const IndexEntry& entry) {
  switch (entry.kind) {
    case EntryKind::place:
      return PlaceScope::place;
    case EntryKind::poi:
      return PlaceScope::pointOfInterest;
    case EntryKind::street:
    case EntryKind::address:
      return PlaceScope::address;
  }
  return PlaceScope::pointOfInterest;
}

Placemark placemarkOf(const IndexEntry& entry) {
  Placemark placemark{entry.name, formattedAddressLines(entry.address), entry.coordinate, scopeOf(entry)};
  const std::string address = formattedAddress(entry.address);
  placemark.qualifiedName =
      address.empty() || address == entry.name ? entry.name : entry.name + ", " + address;
  placemark.description = entry.description.empty() ? placemark.qualifiedName : entry.description;
  return placemark;
}

GeocodeResult geocode(const GeocodeOptions& options, const PlaceIndexSource& indexSource) {
  const auto index = indexSource ? indexSource() : nullptr;
  if (!index) return {{}, indexNotReadyError()};
  // Ranked over every kind first, so leaving kinds out never brings weaker matches forward.
  const MatchResult found =
      findMatches(*index, options.query, options.focalLocation, index->entries().size());
  GeocodeResult result{{}, found.error};
  for (const Match& match : found.matches) {
    if (result.placemarks.size() >= options.maximumResultCount) break;
    Placemark placemark = placemarkOf(*match.entry);
    if (options.allowedScopes.contains(placemark.scope)) result.placemarks.push_back(std::move(placemark));
  }
  return result;
}

}  // namespace

ForwardGeocoder::ForwardGeocoder(GeocodeOptions options, PlaceIndexSource indexSource)
    : options_(std::move(options)), indexSource_(std::move(indexSource)) {}

void ForwardGeocoder::start(Completion completion) const {
  foundation::MainQueue::main().async(
      [options = options_, indexSource = indexSource_, completion = std::move(completion)] {
        if (completion) completion(geocode(options, indexSource));
      });
}

}  // namespace search
