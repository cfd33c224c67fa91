/*
 * Runs a continuous gesture that is recognized at the first touch and turns its state changes into
 * the onChanged and onEnded callbacks.
 */
#include "platform/ui/declarative/drag_gesture.h"

namespace ui::declarative {

SimultaneousDragGesture::SimultaneousDragGesture() {
  isContinuous_ = true;
  setRecognizesSimultaneously(true);
  setCancelsTouchesInView(false);
  addTarget([this](GestureRecognizer&) {
    switch (state()) {
      case GestureState::began:
      case GestureState::changed:
        if (onChanged) onChanged();
        break;
      case GestureState::ended:
      case GestureState::cancelled:
        if (onEnded) onEnded();
        break;
      default:
        break;
    }
  });
}

void SimultaneousDragGesture::began(const Touch&) {
  // Only moves on from possible, so another finger going down does not start the gesture again.
  if (state() == GestureState::possible) setState(GestureState::began);
}

void SimultaneousDragGesture::moved(const Touch&) {
  if (hasRecognized()) setState(GestureState::changed);
}

void SimultaneousDragGesture::ended(const Touch&) {
  // Ends only while touches() holds exactly one touch; with more, the gesture stays recognized.
  if (hasRecognized() && touches().size() == 1) setState(GestureState::ended);
}

}  // namespace ui::declarative
