#pragma once

#include "platform/graphics/geometry.h"

namespace ui {

enum class TouchPhase { began, moved, ended, cancelled };

// One finger on the screen, in window coordinates.
struct Touch {
  int id = 0;
  Point location;       // window coordinates
  Point startLocation;  // where the finger went down
  double timestamp = 0;
  double startTimestamp = 0;
  TouchPhase phase = TouchPhase::began;
};

}  // namespace ui
