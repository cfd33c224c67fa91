/*
 * Exercises the camera of a map built with a null first argument and a 390 by 844 viewport. It
 * covers partial updates, clamping, eased animation on the main queue's clock, interruption, and
 * fitting coordinates into padded bounds. CameraOptions hold an optional centre, zoom, bearing and
 * pitch, and setCamera changes only the members present.
 */
#include "map_test_support.h"
#include "platform/ui/animation.h"

using maptest::MapTest;

class CameraTest : public MapTest {};

TEST_F(CameraTest, SetCameraChangesOnlyTheGivenMembers) {
  mapkit::Map map(nullptr, {390, 844});
  map.setCamera({location::Coordinate{43.7, 7.4}, 14, 30, 20});
  map.setCamera({std::nullopt, 17, std::nullopt, std::nullopt});
  const auto c = map.cameraState();
  EXPECT_DOUBLE_EQ(c.zoom, 17);
  EXPECT_DOUBLE_EQ(c.bearing, 30);
  EXPECT_DOUBLE_EQ(c.pitch, 20);
  EXPECT_DOUBLE_EQ(c.center.latitude, 43.7);
  // Out-of-range values are brought into range.
  map.setCamera({std::nullopt, 40, -90, 85});
  EXPECT_DOUBLE_EQ(map.cameraState().zoom, mapkit::kMaxZoom);
  EXPECT_DOUBLE_EQ(map.cameraState().bearing, 270);
  EXPECT_DOUBLE_EQ(map.cameraState().pitch, mapkit::kMaxPitch);
}

TEST_F(CameraTest, EaseFollowsTheCurveOnTheClockAndCompletes) {
  mapkit::Map map(nullptr, {390, 844});
  map.setCamera({location::Coordinate{43.70, 7.40}, 10, 350, 0});
  std::vector<bool> completions;
  // A one-second ease. Its completion receives whether the ease ran to its end.
  map.easeCamera({location::Coordinate{43.74, 7.44}, 17, 10, std::nullopt}, 1.0, ui::AnimationCurve::easeOut,
                 [&](bool finished) { completions.push_back(finished); });
  auto& queue = foundation::MainQueue::main();
  EXPECT_TRUE(map.isCameraAnimating());
  // Until the clock moves, cameraState stays at the start while targetCameraState already holds
  // the end.
  EXPECT_DOUBLE_EQ(map.cameraState().zoom, 10);
  EXPECT_DOUBLE_EQ(map.targetCameraState().zoom, 17);

  queue.advance(0.5);
  // The expected progress comes from the same curve function, so the test checks that the map
  // follows the curve, not the curve's exact shape.
  const double k = ui::curveProgress(ui::AnimationCurve::easeOut, 0.5);
  EXPECT_GT(k, 0.5);  // ease-out runs ahead early on
  const auto mid = map.cameraState();
  // Zoom spans 10 to 17, so the value at progress k is 10 + 7k.
  EXPECT_NEAR(mid.zoom, 10 + 7 * k, 1e-9);
  // Bearing takes the short way through north: 350 → 10.
  EXPECT_NEAR(std::fmod(350 + 20 * k, 360.0), mid.bearing, 1e-9);
  EXPECT_TRUE(completions.empty());

  queue.advance(0.5);
  // The completion fires once, with true, when the second half elapses.
  EXPECT_EQ(completions, std::vector<bool>{true});
  EXPECT_FALSE(map.isCameraAnimating());
  EXPECT_DOUBLE_EQ(map.cameraState().zoom, 17);
  EXPECT_DOUBLE_EQ(map.cameraState().center.latitude, 43.74);
}

TEST_F(CameraTest, AnInterruptedEaseStopsWhereItWasAndReportsUnfinished) {
  mapkit::Map map(nullptr, {390, 844});
  map.setCamera({location::Coordinate{43.70, 7.40}, 10, 0, 0});
  std::vector<bool> completions;
  map.easeCamera({std::nullopt, 16, std::nullopt, std::nullopt}, 1.0, ui::AnimationCurve::linear,
                 [&](bool finished) { completions.push_back(finished); });
  foundation::MainQueue::main().advance(0.25);
  // A setCamera during the ease stops it. On a linear curve at 0.25 s, zoom is 10 + 6 × 0.25 =
  // 11.5, and it stays there.
  map.setCamera({std::nullopt, std::nullopt, 90, std::nullopt});
  EXPECT_NEAR(map.cameraState().zoom, 11.5, 1e-9);
  EXPECT_DOUBLE_EQ(map.cameraState().bearing, 90);
  // Advancing well past the planned end shows the ease never resumes, and its completion reported
  // false exactly once.
  foundation::MainQueue::main().advance(2);
  EXPECT_EQ(completions, std::vector<bool>{false});
  EXPECT_NEAR(map.cameraState().zoom, 11.5, 1e-9);
}

TEST_F(CameraTest, CameraForCoordinatesCentresThemWithPadding) {
  mapkit::Map map(nullptr, {390, 844});
  const location::Coordinate a{43.7310, 7.4160}, b{43.7480, 7.4380};
  // Builds a camera that fits both coordinates inside 50 points of padding on every side.
  const auto options = map.camera({a, b}, {50, 50, 50, 50});
  ASSERT_TRUE(options.center && options.zoom);
  map.setCamera(options);
  const ui::Point pa = map.point(a), pb = map.point(b);
  // The midpoint of the two points lands at the viewport centre, 195, 422.
  EXPECT_NEAR((pa.x + pb.x) / 2, 195, 1e-6);
  EXPECT_NEAR((pa.y + pb.y) / 2, 422, 1e-6);
  // The padded area is 290 by 744. The larger of the two span shortfalls is zero, so the points
  // exactly fill one axis and fit within the other.
  EXPECT_NEAR(std::max(std::abs(pa.x - pb.x) - 290, std::abs(pa.y - pb.y) - 744), 0, 1e-6);
}
