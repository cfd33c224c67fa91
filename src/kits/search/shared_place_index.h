#pragma once

#include "kits/search/place_index.h"

namespace search {

// The index of the process-wide region (geo::Region::shared()). Building it takes a while on a
// large region, so the launch starts it on a thread of its own; until it is done, the source
// answers null and searches report that the index is not ready; so they do for good when the
// region could not be loaded.
void startBuildingSharedPlaceIndex();

// Reads the shared index as it is now: null before it is built.
PlaceIndexSource sharedPlaceIndexSource();

// Waits for a build that was started (a program ending, or a test that needs the answer).
void waitForSharedPlaceIndex();

}  // namespace search
