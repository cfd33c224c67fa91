#pragma once

#include <optional>

#include "kits/geo/prepared_file.h"
#include "kits/search/place_index.h"

namespace search {

// The place index's part of a prepared file. Its layout belongs to this file alone, so the index
// may change shape without touching the rest of the prepared file (bump
// geo::PreparedFile::kVersion when it does).
void writePreparedPlaceIndex(const PlaceIndex& index, geo::PreparedFileWriter& file);
// The index stored in a prepared file, nullopt when there is none; throws geo::PreparedFormatError
// when it does not hold together.
std::optional<PlaceIndex> readPreparedPlaceIndex(const geo::PreparedFile& file);

// The region's index: the prepared one when the region was opened prepared, else built.
PlaceIndex placeIndexOf(const geo::Region& region);

}  // namespace search
