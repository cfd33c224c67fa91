#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/touch.h"

namespace ui {

class Control;
class GestureRecognizer;
class View;
class Window;

// Routes touches of one window: each finger is hit-tested where it goes down; the gesture
// recognizers of the hit view and its ancestors see it, and so does the innermost enabled
// control (touch down, up inside / outside, cancel). A recognizer that wins cancels the control's
// tracking; recognizers above a control leave its taps to it.
class EventDispatcher {
 public:
  explicit EventDispatcher(Window& window) : window_(window) {}

  void touchDown(int id, Point location);
  void touchMove(int id, Point location);
  void touchUp(int id, Point location);
  void touchCancel(int id);
  bool isTracking(int id) const { return active_.count(id) > 0; }

 private:
  struct ActiveTouch {
    Touch touch;
    std::weak_ptr<View> hitView;
    std::weak_ptr<Control> control;
    std::vector<std::weak_ptr<GestureRecognizer>> recognizers;
  };
  // Moves the touch to `location` in `phase` and feeds it to its recognizers, settling which
  // of them wins before and after; null when the touch has ended meanwhile.
  ActiveTouch* deliver(int id, Point location, TouchPhase phase,
                       void (GestureRecognizer::*feed)(const Touch&));
  void arbitrate(ActiveTouch& t);
  void finish(int id);

  Window& window_;
  std::map<int, ActiveTouch> active_;
};

// Injects touches into a window in window coordinates, the way a finger would (tests and the
// desktop window both drive the app through it). Times come from the main queue's clock.
class TouchInjector {
 public:
  explicit TouchInjector(Window& window);

  void down(Point location, int id = 0);
  void move(Point location, int id = 0);
  void up(Point location, int id = 0);
  void cancel(int id = 0);

  // Down and up at the same point.
  void tap(Point location);
  // Down, hold `seconds` on the virtual clock (running due tasks), up.
  void longPress(Point location, double seconds);
  // Down at `from`, `steps` moves to `to`, up; `secondsPerStep` of virtual time between moves.
  void drag(Point from, Point to, int steps = 8, double secondsPerStep = 1.0 / 60);
  // Two fingers around `center` moving from `startDistance` apart to `endDistance`.
  void pinch(Point center, double startDistance, double endDistance, int steps = 8);

 private:
  EventDispatcher& dispatcher_;
};

// A tap on the view: through its window at the view's centre when it is on screen and gets the
// touch there; otherwise directly to its tap recognizers and, for a control, touch down and
// touch up inside.
void simulateTap(View& view);

}  // namespace ui
