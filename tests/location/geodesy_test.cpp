/*
 * Checks the spherical geodesy helpers: great-circle distance and initial bearing, longitude
 * folding, a local east/north plane in metres around an origin, and projection of plane points
 * onto segments and polylines. It ends with the defaults of a location fix and of the location
 * manager.
 */
#include "platform/location/geodesy.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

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
      {{43.0, 7.0}, {44.0, 7.0}, 111195, 0},        {{43.0, 7.0}, {42.0, 7.0}, 111195, 180},
      {{0.0, 7.0}, {0.0, 8.0}, 111195, 90},         {{0.0, 8.0}, {0.0, 7.0}, 111195, 270},
      {{43.7384, 7.4246}, {43.7384, 7.4246}, 0, 0},
  };
  // Tolerances are one metre on distance and a millionth of a degree on bearing. The case with
  // identical points expects 0 for both, so a path of no length must still give bearing 0.
  for (const Case& c : cases) {
    EXPECT_NEAR(location::distanceMeters(c.from, c.to), c.meters, 1.0);
    EXPECT_NEAR(location::bearingDegrees(c.from, c.to), c.bearing, 1e-6);
  }
}

TEST(Geodesy, LongitudesFoldOntoTheMapAndThoseOnItStayExact) {
  // Folding targets [-180, 180): +180 becomes -180, 540 is one and a half turns and also lands on
  // -180, and NaN becomes 0.
  const std::pair<double, double> cases[] = {{-180, -180}, {180, -180},
                                             {190, -170},  {-190, 170},
                                             {540, -180},  {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& [longitude, expected] : cases) {
    EXPECT_NEAR(location::normalizedLongitude(longitude), expected, 1e-9) << longitude;
  }
  EXPECT_EQ(location::normalizedLongitude(7.4246), 7.4246);  // no round trip through +180
}

TEST(Geodesy, ALocalPlaneMeasuresMetresEastAndNorthAndLeadsBack) {
  const Coordinate origin{43.7384, 7.4246};
  const location::LocalPlane plane(origin);
  const Coordinate east = plane.coordinate({100, 0});
  const Coordinate north = plane.coordinate({0, 100});
  EXPECT_NEAR(location::distanceMeters(origin, east), 100, 0.01);
  EXPECT_NEAR(location::distanceMeters(origin, north), 100, 0.01);
  EXPECT_NEAR(location::bearingDegrees(origin, east), 90, 0.01);
  EXPECT_NEAR(location::bearingDegrees(origin, north), 0, 1e-9);
  // A round trip from plane to earth and back must return -250, 40 to within a micrometre, so
  // point() has to invert coordinate() closely, not only near the origin.
  const location::PlanePoint back = plane.point(plane.coordinate({-250, 40}));
  EXPECT_NEAR(back.x, -250, 1e-6);
  EXPECT_NEAR(back.y, 40, 1e-6);
}

TEST(Geodesy, ProjectionOntoASegmentClampsToItsEnds) {
  using location::PlanePoint;
  struct Case {
    PlanePoint p, a, b;
    double fraction, distance;
  };
  // Distances are plain Euclidean. Three of the cases use the 3-4-5 triangle: a point 3 across and
  // 4 along, or the reverse, from the nearest end lies 5 away.
  const Case cases[] = {
      {{5, 3}, {0, 0}, {10, 0}, 0.5, 3},  // beside the middle
      {{-4, 3}, {0, 0}, {10, 0}, 0, 5},   // before the start
      {{13, -4}, {0, 0}, {10, 0}, 1, 5},  // past the end
      {{0, 0}, {0, -5}, {0, 5}, 0.5, 0},  // on it
      {{3, 4}, {0, 0}, {0, 0}, 0, 5},     // a segment of no length is its point
  };
  for (const Case& c : cases) {
    const auto projection = location::projectOntoSegment(c.p, c.a, c.b);
    EXPECT_NEAR(projection.fraction, c.fraction, 1e-12);
    EXPECT_NEAR(projection.distance, c.distance, 1e-12);
  }
  // On the earth, measured in metres around the point: 30 m north of the middle of a 200 m street.
  const location::LocalPlane plane({43.7384, 7.4246});
  const auto onEarth = location::projectOntoSegment(plane.coordinate({0, 30}), plane.coordinate({-100, 0}),
                                                    plane.coordinate({100, 0}));
  EXPECT_NEAR(onEarth.fraction, 0.5, 1e-6);
  EXPECT_NEAR(onEarth.distance, 30, 0.01);
}

TEST(Geodesy, DistanceToAPolylineIsToItsNearestPiece) {
  using location::PlanePoint;
  const std::vector<PlanePoint> bend{{0, 0}, {10, 0}, {10, 10}};
  // {13, 6} is nearest the vertical piece from (10, 0) to (10, 10), 3 to its right. A polyline of
  // one point measures to that point, and an empty one is infinitely far.
  EXPECT_DOUBLE_EQ(location::distanceToPolyline({5, 2}, bend), 2);
  EXPECT_DOUBLE_EQ(location::distanceToPolyline({13, 6}, bend), 3);
  EXPECT_DOUBLE_EQ(location::distanceToPolyline({13, 14}, bend), 5);  // past the last vertex
  EXPECT_DOUBLE_EQ(location::distanceToPolyline({3, 4}, std::vector<PlanePoint>{{0, 0}}), 5);
  EXPECT_EQ(location::distanceToPolyline({3, 4}, {}), std::numeric_limits<double>::infinity());
}

TEST(Location, InvalidValuesAreNegative) {
  // A fix made from a coordinate alone is valid and has neither speed nor course. A negative
  // horizontal accuracy is what marks it invalid.
  location::Location fix(43.7, 7.4);
  EXPECT_TRUE(fix.isValid());
  EXPECT_FALSE(fix.hasSpeed());
  EXPECT_FALSE(fix.hasCourse());
  fix.horizontalAccuracy = -1;
  EXPECT_FALSE(fix.isValid());

  location::LocationManager manager;
  manager.desiredAccuracy = location::accuracy::threeKilometers;
  EXPECT_FALSE(manager.location().has_value());
  EXPECT_EQ(manager.activityType, location::ActivityType::other);
}

}  // namespace
