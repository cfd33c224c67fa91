#pragma once

#include <optional>
#include <vector>

#include "kits/geo/mercator.h"
#include "kits/map/camera.h"
#include "platform/graphics/geometry.h"

namespace mapkit {

// The projection between the map's world (Web Mercator) and the points of a view of a given
// size, for one camera. Bearing rotates around the view's centre; pitch tilts the ground plane
// away from a viewer standing 1.5 view heights above the centre, so the top of the screen shows
// farther ground at a smaller scale.
class MapTransform {
 public:
  MapTransform() = default;
  MapTransform(const CameraState& camera, ui::Size viewSize);

  const CameraState& camera() const { return camera_; }
  ui::Size viewSize() const { return size_; }
  // Points per world unit at the current zoom.
  double worldScale() const { return worldScale_; }

  ui::Point worldToScreen(geo::WorldPoint p) const {
    // World offset from the centre in points, rotated so the bearing points up.
    const double dx = (p.x - centerWorld_.x) * worldScale_, dy = (p.y - centerWorld_.y) * worldScale_;
    const double gx = dx * cosB_ + dy * sinB_, gy = -dx * sinB_ + dy * cosB_;
    if (!pitched_) return {size_.width / 2 + gx, size_.height / 2 + gy};
    const double depth = std::max(eye_ - gy * sinP_, eye_ * 0.01);
    return {size_.width / 2 + gx * eye_ / depth, size_.height / 2 + gy * cosP_ * eye_ / depth};
  }
  ui::Point coordinateToScreen(location::Coordinate c) const { return worldToScreen(geo::toWorld(c)); }

  // The world point under a screen point. Points above the horizon of a pitched view map to the
  // farthest ground just below it.
  geo::WorldPoint screenToWorld(ui::Point p) const;
  location::Coordinate screenToCoordinate(ui::Point p) const { return geo::toCoordinate(screenToWorld(p)); }

  // World box covering everything visible (the view's corners unprojected, horizon clamped).
  geo::WorldBox visibleWorldBox() const;
  // Scale of the ground at a screen point relative to the centre (1 without pitch, < 1 above).
  double scaleAt(ui::Point p) const;

 private:
  CameraState camera_;
  ui::Size size_;
  geo::WorldPoint centerWorld_;
  double worldScale_ = kTileSize;
  double cosB_ = 1, sinB_ = 0, cosP_ = 1, sinP_ = 0;
  double eye_ = 1;  // viewer distance from the centre, in points
  bool pitched_ = false;
};

// Zoom clamped to the kit's limits, bearing wrapped to [0, 360), pitch clamped to [0, kMaxPitch],
// latitude clamped to the Mercator limit and longitude wrapped to [-180, 180).
CameraState normalized(const CameraState& camera);

// The camera that shows every coordinate inside the view inset by `padding`, at the given bearing
// and pitch 0, as close as `maxZoom` allows. An empty list leaves `current` as it is.
CameraState cameraFitting(const std::vector<location::Coordinate>& coordinates, ui::Size viewSize,
                          const ui::EdgeInsets& padding, double bearing, const CameraState& current,
                          double maxZoom = kMaxZoom);

}  // namespace mapkit
