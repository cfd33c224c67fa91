#pragma once

#include <cstdint>
#include <string_view>

#include "kits/geo/region.h"

namespace search {

// What a place is, in the words a person uses ("Bus stop", "Supermarket", "Quarter"); "" when
// its map tags say nothing a person would read (a bare `building=yes`, a value nobody wrote
// words for). Never a raw tag value.
std::string_view plainKindOf(const geo::Place& place);

// How well known a place is, from the extract's own signals: a settlement's rank, links to
// an encyclopaedia, sights and history. 0 for an ordinary shop or stop.
std::uint8_t prominenceOf(const geo::Place& place);

// Whether a place is part of a station or stop (a platform, an entrance, a stop position):
// those of one name close together are one place to a person.
bool isTransitPlace(const geo::Place& place);

// A settlement that names the part of town other places lie in ("Monte-Carlo"), and how far
// from it a place may lie to be said to be in it, in metres; 0 for other places.
double localityReachMetres(const geo::Place& place);

}  // namespace search
