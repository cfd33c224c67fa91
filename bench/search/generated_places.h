#pragma once

// A made-up country's worth of places for measuring the index at scale: names built from a
// fixed vocabulary of invented words, the way real names mix a kind word with proper names.

#include <cstddef>
#include <vector>

#include "kits/search/place_index.h"

namespace searchbench {

std::vector<search::IndexEntry> generatedPlaces(std::size_t count);

}  // namespace searchbench
