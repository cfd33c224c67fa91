#pragma once

#include <functional>
#include <optional>

#include "kits/search/search_engine.h"
#include "platform/location/location.h"
#include "platform/location/location_manager.h"

namespace search {

// Where the device is now, as its location hardware reports it; nothing while unknown.
using DeviceLocation = std::function<std::optional<location::Location>()>;

// The user's position for ranking, as a location manager with `manager`'s settings would report
// it: a new position only once the device has moved the manager's distance filter away from the
// last one reported (every move when the filter is negative).
SearchEngine::LocationProvider makeLocationProvider(const location::LocationManager& manager,
                                                    DeviceLocation deviceLocation);

}  // namespace search
