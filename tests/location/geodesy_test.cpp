#include "platform/location/geodesy.h"

#include <gtest/gtest.h>

#include "platform/location/location.h"
#include "platform/location/location_manager.h"

namespace {

using location::Coordinate;

TEST(Geodesy, DistancesAndBearingsAtStreetAndCityScale) {
  struct Case {
    Coordinate from, to;
    double meters, bearing;
  };
  // One degree of latitude is about 111.2 km on the mean sphere.
  const Case cases[] = {
      {{43.0, 7.0}, {44.0, 7.0}, 111195, 0},
      {{43.0, 7.0}, {42.0, 7.0}, 111195, 180},
      {{0.0, 7.0}, {0.0, 8.0}, 111195, 90},
      {{0.0, 8.0}, {0.0, 7.0}, 111195, 270},
      {{43.7384, 7.4246}, {43.7384, 7.4246}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(location::distanceMeters(c.from, c.to), c.meters, 1.0);
    EXPECT_NEAR(location::bearingDegrees(c.from, c.to), c.bearing, 1e-6);
  }
}

TEST(Location, InvalidValuesAreNegative) {
  location::Location fix(43.7, 7.4);
  EXPECT_TRUE(fix.isValid());
  EXPECT_FALSE(fix.hasSpeed());
  EXPECT_FALSE(fix.hasCourse());
  fix.horizontalAccuracy = -1;
  EXPECT_FALSE(fix.isValid());

  location::LocationManager manager;
  manager.desiredAccuracy = location::accuracy::threeKilometers;
  EXPECT_FALSE(manager.location.has_value());
  EXPECT_EQ(manager.activityType, location::ActivityType::other);
}

}  // namespace
