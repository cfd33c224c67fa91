#pragma once

#include <memory>
#include <optional>

#include "kits/geo/prepared_file.h"
#include "kits/search/place_index.h"

namespace search {

// The place index's part of a prepared file: the index's arrays as they lie in memory, used in
// place when read back. Its layout belongs to this file alone (bump geo::PreparedFile::kVersion
// when it changes).
void writePreparedPlaceIndex(const PlaceIndex& index, geo::PreparedFileWriter& file);
// The index stored in a prepared file, nullopt when there is none; throws geo::PreparedFormatError
// when it does not hold together.
std::optional<PlaceIndex> readPreparedPlaceIndex(const geo::PreparedFile& file);

// The region's index, keeping the region: the prepared one when the region was opened prepared,
// else built.
PlaceIndex placeIndexOf(std::shared_ptr<const geo::Region> region);

}  // namespace search
