#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/system_colors.h"
#include "platform/location/location.h"
#include "platform/render/image.h"

namespace mapkit {

// A ring that grows from the puck and fades, repeating every `period` seconds on the main queue's clock.
struct PuckPulsing {
  ui::Color color = ui::kSystemBlue;
  double radius = 30;  // points at the end of a pulse
  double period = 3;
  friend bool operator==(const PuckPulsing&, const PuckPulsing&) = default;
};

// The 2D location marker. Without a top image the kit's default is drawn: a blue dot in a white rim.
struct Puck2DConfiguration {
  ui::ImagePtr topImage;
  ui::ImagePtr bearingImage;  // rotated to the course under the top image
  ui::ImagePtr shadowImage;
  double scale = 1;
  bool showsAccuracyRing = false;
  ui::Color accuracyRingColor = ui::Color::rgba(0.29, 0.565, 0.886, 0.3);
  ui::Color accuracyRingBorderColor = ui::Color::rgba(0.29, 0.565, 0.886, 0.5);
  std::optional<PuckPulsing> pulsing;
  double opacity = 1;

  // The default puck: no images (the blue dot), scale 1, no ring, no pulsing, opaque.
  static Puck2DConfiguration makeDefault() { return {}; }
  friend bool operator==(const Puck2DConfiguration&, const Puck2DConfiguration&) = default;
};

// No value: no puck is drawn.
using PuckType = std::optional<Puck2DConfiguration>;

// The map's own idea of where the user is: fed one location at a time by whoever owns the
// location stream, drawn as the puck.
class LocationComponent {
 public:
  const PuckType& puckType() const { return puckType_; }
  void setPuckType(PuckType puck);

  // Pushes a new fix; invalid fixes (negative accuracy) are ignored.
  void updateLocation(const location::Location& location);
  // The most recent fix; none before the first.
  const std::optional<location::Location>& latestLocation() const { return latest_; }

  // Called after every change of puck or fix (the map view redraws).
  void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

 private:
  void changed();
  PuckType puckType_;
  std::optional<location::Location> latest_;
  std::function<void()> onChange_;
};

}  // namespace mapkit
