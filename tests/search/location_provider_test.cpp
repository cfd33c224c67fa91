#include "kits/search/location_provider.h"

#include <gtest/gtest.h>

namespace {

// The provider passes on where the device is, but only moves of the distance filter or more.
TEST(LocationProvider, ReportsAMoveOnlyOnceItPassesTheDistanceFilter) {
  location::LocationManager manager;
  manager.distanceFilter = 100;
  std::optional<location::Location> device;
  const auto provider = search::makeLocationProvider(manager, [&] { return device; });
  EXPECT_FALSE(provider()) << "nothing before the first fix";

  const location::Coordinate start{43.7347, 7.4206};
  device = location::Location(start);
  ASSERT_TRUE(provider());
  EXPECT_EQ(*provider(), start);

  const location::Coordinate fiftyMetresNorth{start.latitude + 50.0 / 111'195, start.longitude};
  device = location::Location(fiftyMetresNorth);
  EXPECT_EQ(*provider(), start);

  const location::Coordinate twoHundredMetresNorth{start.latitude + 200.0 / 111'195, start.longitude};
  device = location::Location(twoHundredMetresNorth);
  EXPECT_EQ(*provider(), twoHundredMetresNorth);

  device.reset();  // the device loses its fix: the last position stands
  EXPECT_EQ(*provider(), twoHundredMetresNorth);
}

}  // namespace
