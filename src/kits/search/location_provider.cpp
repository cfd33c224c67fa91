/*
 * Wraps a device-location function so that it reports positions only after moves of at least the
 * manager's distance filter.
 */
#include "kits/search/location_provider.h"

#include <memory>

#include "platform/location/geodesy.h"

namespace search {

SearchEngine::LocationProvider makeLocationProvider(const location::LocationManager& manager,
                                                    DeviceLocation deviceLocation) {
  // The last reported position is shared by all copies of the returned function.
  auto reported = std::make_shared<std::optional<location::Coordinate>>();
  return [distanceFilter = manager.distanceFilter, deviceLocation = std::move(deviceLocation),
          reported]() -> std::optional<location::Coordinate> {
    const auto fix = deviceLocation ? deviceLocation() : std::nullopt;
    // The first fix is always reported. With a filter of 50, a move of 30 is ignored, and a
    // further 30 (60 from the last report) is reported.
    if (fix && (!*reported || distanceFilter < 0 ||
                location::distanceMeters(**reported, fix->coordinate) >= distanceFilter))
      *reported = fix->coordinate;
    // Without a fix, the last reported position is returned, or none if nothing has been reported
    // yet.
    return *reported;
  };
}

}  // namespace search
