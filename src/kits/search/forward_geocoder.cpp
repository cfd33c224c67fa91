#include "kits/search/forward_geocoder.h"

#include "kits/search/address_format.h"
#include "platform/foundation/main_queue.h"

namespace search {
namespace {

GeocodeResult geocode(const GeocodeOptions& options, const PlaceIndexSource& indexSource) {
  const auto index = indexSource ? indexSource() : nullptr;
  if (!index) return {{}, indexNotReadyError()};
  const MatchResult found =
      findMatches(*index, options.query, options.focalLocation, options.maximumResultCount);
  GeocodeResult result{{}, found.error};
  for (const Match& match : found.matches) {
    const IndexEntry& entry = *match.entry;
    result.placemarks.push_back({entry.name, formattedAddressLines(entry.address), entry.coordinate});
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
