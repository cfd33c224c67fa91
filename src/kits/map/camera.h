#pragma once

#include <optional>

#include "platform/graphics/geometry.h"
#include "platform/location/coordinate.h"

namespace mapkit {

// Where the camera looks: centre, zoom (0 shows the whole world in one 512-point tile, each step
// doubles the scale), bearing (degrees clockwise from north that point up the screen) and pitch
// (degrees of tilt away from straight down).
struct CameraState {
  location::Coordinate center;
  double zoom = 0;
  double bearing = 0;
  double pitch = 0;
  friend bool operator==(const CameraState&, const CameraState&) = default;
};

// A camera change: unset members leave the camera as it is.
struct CameraOptions {
  std::optional<location::Coordinate> center;
  std::optional<double> zoom;
  std::optional<double> bearing;
  std::optional<double> pitch;
  friend bool operator==(const CameraOptions&, const CameraOptions&) = default;

  // The camera that results from applying these options to `state`.
  CameraState appliedTo(const CameraState& state) const {
    return {center.value_or(state.center), zoom.value_or(state.zoom), bearing.value_or(state.bearing),
            pitch.value_or(state.pitch)};
  }
};

inline constexpr double kTileSize = 512;  // points per world at zoom 0
inline constexpr double kMinZoom = 0;
inline constexpr double kMaxZoom = 22;
inline constexpr double kMaxPitch = 60;

}  // namespace mapkit
