/*
 * Attaches a new tap recognizer to the view whose only target runs the given action, and turns on
 * user interaction so the view receives the touches.
 */
#include "platform/ui/declarative/tap_gesture.h"

#include <memory>

#include "platform/ui/gesture_recognizer.h"

namespace ui::declarative {

void onTapGesture(View& view, std::function<void()> action) {
  auto tap = std::make_shared<TapGestureRecognizer>();
  tap->addTarget([action = std::move(action)](GestureRecognizer&) {
    // An empty std::function is skipped rather than called.
    if (action) action();
  });
  view.setUserInteractionEnabled(true);
  view.addGestureRecognizer(tap);
}

}  // namespace ui::declarative
