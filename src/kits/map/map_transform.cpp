/*
 * The constructor normalizes the camera and caches world scale, bearing and pitch sines and
 * cosines, and the eye distance. screenToWorld inverts the header's worldToScreen for points below
 * the horizon, and scaleAt reuses both. cameraFitting works in a frame rotated by the bearing and
 * picks the zoom that fits the rotated extents into the padded view.
 */
#include "kits/map/map_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/location/angles.h"
#include "platform/location/geodesy.h"

namespace mapkit {
namespace {
// The viewer stands this many view heights above the centre (a vertical field of view of ~37°).
constexpr double kEyeDistanceInHeights = 1.5;
}  // namespace

MapTransform::MapTransform(const CameraState& camera, ui::Size viewSize)
    : camera_(normalized(camera)), size_(viewSize) {
  centerWorld_ = geo::toWorld(camera_.center);
  // Points per world unit: each zoom step doubles it.
  worldScale_ = kTileSize * std::exp2(camera_.zoom);
  cosB_ = std::cos(location::radians(camera_.bearing));
  sinB_ = std::sin(location::radians(camera_.bearing));
  cosP_ = std::cos(location::radians(camera_.pitch));
  sinP_ = std::sin(location::radians(camera_.pitch));
  // The floor of 1 point avoids dividing by zero for a view with no height.
  eye_ = std::max(1.0, kEyeDistanceInHeights * viewSize.height);
  // Near-zero pitches are treated as flat, avoiding division by a tiny sinP_ below.
  pitched_ = camera_.pitch > 1e-9;
}

geo::WorldPoint MapTransform::screenToWorld(ui::Point p) const {
  const double sx = p.x - size_.width / 2;
  double sy = p.y - size_.height / 2;
  double gx = sx, gy = sy;
  if (pitched_) {
    // Keep just below the horizon, where the ground is still in front of the viewer.
    const double horizon = -eye_ * cosP_ / sinP_;
    sy = std::max(sy, horizon * 0.95);
    // Inverse of the forward projection sy = gy*cosP*eye/(eye - gy*sinP), solved for gy. gx then
    // scales back by depth/eye.
    gy = sy * eye_ / (eye_ * cosP_ + sy * sinP_);
    gx = sx * (eye_ - gy * sinP_) / eye_;
  }
  // Undoes the bearing rotation used by worldToScreen, then converts points to world units.
  const double dx = gx * cosB_ - gy * sinB_, dy = gx * sinB_ + gy * cosB_;
  return {centerWorld_.x + dx / worldScale_, centerWorld_.y + dy / worldScale_};
}

geo::WorldBox MapTransform::visibleWorldBox() const {
  geo::WorldBox box;
  // With pitch, the top corners come back clamped near the horizon.
  for (ui::Point corner : {ui::Point{0, 0}, ui::Point{size_.width, 0}, ui::Point{0, size_.height},
                           ui::Point{size_.width, size_.height}})
    box.add(screenToWorld(corner));
  return box;
}

double MapTransform::scaleAt(ui::Point p) const {
  if (!pitched_) return 1;
  const geo::WorldPoint w = screenToWorld(p);
  const double dx = (w.x - centerWorld_.x) * worldScale_, dy = (w.y - centerWorld_.y) * worldScale_;
  const double gy = -dx * sinB_ + dy * cosB_;
  // Same depth floor as worldToScreen. Ground above the centre (gy<0) lies deeper: gy = -eye with
  // sinP = 0.5 gives depth 1.5*eye and scale 2/3.
  return eye_ / std::max(eye_ - gy * sinP_, eye_ * 0.01);
}

CameraState normalized(const CameraState& camera) {
  CameraState c = camera;
  // Non-finite zoom, pitch and latitude become 0 before clamping.
  c.zoom = std::clamp(std::isfinite(c.zoom) ? c.zoom : 0.0, kMinZoom, kMaxZoom);
  c.bearing = location::normalizedBearing(c.bearing);
  c.pitch = std::clamp(std::isfinite(c.pitch) ? c.pitch : 0.0, 0.0, kMaxPitch);
  c.center.latitude = std::clamp(std::isfinite(c.center.latitude) ? c.center.latitude : 0.0,
                                 -geo::kMaxMercatorLatitude, geo::kMaxMercatorLatitude);
  c.center.longitude = location::normalizedLongitude(c.center.longitude);
  return c;
}

CameraState cameraFitting(const std::vector<location::Coordinate>& coordinates, ui::Size viewSize,
                          const ui::EdgeInsets& padding, double bearing, const CameraState& current,
                          double maxZoom) {
  // Returned without normalizing.
  if (coordinates.empty()) return current;
  const double cosB = std::cos(location::radians(bearing)), sinB = std::sin(location::radians(bearing));
  // Extents in the screen-aligned frame (world units rotated so the bearing points up).
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const auto& c : coordinates) {
    const geo::WorldPoint w = geo::toWorld(c);
    // Rotates world points so the bearing points up, letting the bounding box line up with the
    // view.
    const double rx = w.x * cosB + w.y * sinB, ry = -w.x * sinB + w.y * cosB;
    minX = std::min(minX, rx), maxX = std::max(maxX, rx);
    minY = std::min(minY, ry), maxY = std::max(maxY, ry);
  }
  const double availableWidth = std::max(1.0, viewSize.width - padding.left - padding.right);
  const double availableHeight = std::max(1.0, viewSize.height - padding.top - padding.bottom);
  double scale = kTileSize * std::exp2(maxZoom);
  // Points per world unit that fit the width. A single point or a flat extent keeps the maxZoom
  // scale.
  if (maxX > minX) scale = std::min(scale, availableWidth / (maxX - minX));
  if (maxY > minY) scale = std::min(scale, availableHeight / (maxY - minY));
  const double zoom = std::clamp(std::log2(scale / kTileSize), kMinZoom, maxZoom);
  // Recomputed from the clamped zoom so the padding offset below uses the scale actually shown.
  scale = kTileSize * std::exp2(zoom);
  // The padded area's centre sits this far from the view's centre, in points.
  const double offsetX = (padding.left - padding.right) / 2, offsetY = (padding.top - padding.bottom) / 2;
  // Example: padding left 100 and right 0 give offsetX 50. The centre moves 50 points' worth of
  // world units left, so the content sits 50 points right of the view's centre, in the middle of
  // the padded area.
  const double cx = (minX + maxX) / 2 - offsetX / scale, cy = (minY + maxY) / 2 - offsetY / scale;
  CameraState result = current;
  // Rotates the centre back into the unrotated world frame.
  result.center = geo::toCoordinate({cx * cosB - cy * sinB, cx * sinB + cy * cosB});
  result.zoom = zoom;
  result.bearing = bearing;
  result.pitch = 0;
  return normalized(result);
}

}  // namespace mapkit
