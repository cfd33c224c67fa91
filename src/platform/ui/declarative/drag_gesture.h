#pragma once

#include <functional>

#include "platform/ui/gesture_recognizer.h"

namespace ui::declarative {

// A drag with minimum distance 0, added to a view as a simultaneous gesture: it starts the moment
// a finger is down and runs beside every other gesture and beside the control under the finger,
// whose taps stay its own. `onChanged` runs at touch down and at every move, `onEnded` when the
// finger lifts or the touch is cancelled.
class SimultaneousDragGesture : public GestureRecognizer {
 public:
  SimultaneousDragGesture();

  std::function<void()> onChanged;
  std::function<void()> onEnded;

 protected:
  void began(const Touch& touch) override;
  void moved(const Touch& touch) override;
  void ended(const Touch& touch) override;
};

}  // namespace ui::declarative
