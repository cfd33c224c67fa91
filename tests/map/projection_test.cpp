/*
 * Checks how MapTransform, built from a camera (centre, zoom, bearing, pitch) and a view size,
 * maps coordinates to screen points and back. The tests pin exact points at zoom 1, ground
 * distances at street zoom, the turn from bearing and the tilt from pitch, the round trip through
 * screenToCoordinate, and that cameraFitting frames a route inside padding. Each test builds its
 * own transforms, so no state passes between them.
 */
#include <cmath>

#include "kits/map/map_transform.h"
#include "map_test_support.h"

using mapkit::CameraState;
using mapkit::MapTransform;

TEST(ProjectionTest, KnownCoordinatesAtKnownZooms) {
  // Zoom 1: the world is 1024 points wide, centred in a 1024-point view.
  const MapTransform world({{0, 0}, 1, 0, 0}, {1024, 1024});
  struct Case {
    location::Coordinate coordinate;
    ui::Point expected;
  };
  // Longitude 90 is a quarter turn east of the centre, so x = 512 + 1024 / 4 = 768; longitude -180
  // is the left edge, and the Mercator latitude limit reaches the top edge.
  const Case cases[] = {
      {{0, 0}, {512, 512}},
      {{0, 90}, {768, 512}},
      {{0, -180}, {0, 512}},
      {{geo::kMaxMercatorLatitude, -180}, {0, 0}},
      {{-geo::kMaxMercatorLatitude, 180}, {1024, 1024}},
  };
  for (const auto& c : cases) {
    const ui::Point p = world.coordinateToScreen(c.coordinate);
    EXPECT_NEAR(p.x, c.expected.x, 1e-6) << c.coordinate.latitude << "," << c.coordinate.longitude;
    EXPECT_NEAR(p.y, c.expected.y, 1e-6) << c.coordinate.latitude << "," << c.coordinate.longitude;
  }

  // Zoom 17 in Monaco: a point is about 0.43 m of ground, so a phone 390 points wide shows
  // some 170 m: a few streets.
  const MapTransform street({{43.7384, 7.4246}, 17, 0, 0}, {390, 844});
  // Ground metres per world unit at this latitude, divided by the world scale, gives metres per
  // screen point.
  const double metresPerPoint = geo::metresPerWorldUnit(43.7384) / street.worldScale();
  EXPECT_NEAR(metresPerPoint, 0.4315, 0.001);
  EXPECT_NEAR(390 * metresPerPoint, 168, 1);
  // 0.001° north is 111 m: about 258 points up the screen.
  const ui::Point north = street.coordinateToScreen({43.7394, 7.4246});
  EXPECT_NEAR(north.x, 195, 1e-6);
  // 422 is the centre row of the 844-point view; 111.2 / 0.4315 is about 258 points.
  EXPECT_NEAR(422 - north.y, 111.2 / metresPerPoint, 1);
}

TEST(ProjectionTest, BearingAndPitchTurnAndTiltTheGround) {
  const location::Coordinate center{43.7384, 7.4246};
  const location::Coordinate east{43.7384, 7.4256}, north{43.7394, 7.4246}, southEast{43.7379, 7.4250};
  // Heading east: east is up.
  const MapTransform headingEast({center, 17, 90, 0}, {390, 844});
  const ui::Point e = headingEast.coordinateToScreen(east);
  EXPECT_NEAR(e.x, 195, 1e-6);
  // At bearing 90 the east point stays on the centre column and moves up, so its y falls below
  // 422.
  EXPECT_LT(e.y, 422);
  // Tilted: ground ahead (up the screen) shrinks, ground nearer the viewer widens.
  const MapTransform flat({center, 17, 0, 0}, {390, 844}), tilted({center, 17, 0, 50}, {390, 844});
  EXPECT_LT(422 - tilted.coordinateToScreen(north).y, 422 - flat.coordinateToScreen(north).y);
  // southEast lies below the centre, nearer the viewer, so tilting pushes it further from the
  // centre column.
  EXPECT_GT(tilted.coordinateToScreen(southEast).x - 195, flat.coordinateToScreen(southEast).x - 195);
  // scaleAt is below 1 near the top of a tilted view and above 1 near the bottom.
  EXPECT_LT(tilted.scaleAt({195, 100}), 1);
  EXPECT_GT(tilted.scaleAt({195, 800}), 1);
}

TEST(ProjectionTest, ScreenAndCoordinateRoundTrip) {
  const CameraState cameras[] = {
      {{43.7384, 7.4246}, 15, 0, 0},    {{43.7384, 7.4246}, 17, 0, 0}, {{43.7384, 7.4246}, 17, 33, 0},
      {{43.7384, 7.4246}, 17, 200, 45}, {{-33.86, 151.2}, 3, 0, 60},   {{0, 179.99}, 12, 359, 10},
  };
  // Corners, the centre and off-grid points must all come back within 1e-6, including at pitch 60
  // and beside the antimeridian.
  const ui::Point points[] = {{0, 0}, {195, 422}, {390, 844}, {12.5, 700}, {380, 300}};
  for (const auto& camera : cameras) {
    const MapTransform t(camera, {390, 844});
    for (const auto& p : points) {
      const ui::Point back = t.coordinateToScreen(t.screenToCoordinate(p));
      EXPECT_NEAR(back.x, p.x, 1e-6) << camera.zoom << "/" << camera.bearing << "/" << camera.pitch;
      EXPECT_NEAR(back.y, p.y, 1e-6) << camera.zoom << "/" << camera.bearing << "/" << camera.pitch;
    }
  }
}

TEST(ProjectionTest, FittingShowsEveryCoordinateInsideThePadding) {
  const std::vector<location::Coordinate> route = {{43.7310, 7.4160}, {43.7400, 7.4300}, {43.7480, 7.4380}};
  const ui::EdgeInsets padding{100, 20, 200, 40};
  const ui::Size size{390, 844};
  for (double bearing : {0.0, 45.0}) {
    const CameraState fitted = mapkit::cameraFitting(route, size, padding, bearing, {});
    const MapTransform t(fitted, size);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& c : route) {
      const ui::Point p = t.coordinateToScreen(c);
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
      maxY = std::max(maxY, p.y);
    }
    // The 1e-6 slack on each bound absorbs floating-point rounding at the padded edges.
    EXPECT_GE(minX, padding.left - 1e-6);
    EXPECT_LE(maxX, size.width - padding.right + 1e-6);
    EXPECT_GE(minY, padding.top - 1e-6);
    EXPECT_LE(maxY, size.height - padding.bottom + 1e-6);
    // As close as possible: the route touches the padded edges on one axis.
    const bool fillsWidth = std::abs((maxX - minX) - (size.width - padding.left - padding.right)) < 1e-3;
    const bool fillsHeight = std::abs((maxY - minY) - (size.height - padding.top - padding.bottom)) < 1e-3;
    EXPECT_TRUE(fillsWidth || fillsHeight) << bearing;
  }
}
