/*
 * Routes each touch id from down to up or cancel. touchDown hit-tests the point, collects the
 * innermost enabled control and the enabled recognizers along the ancestor chain, and stores them
 * in active_. touchMove and touchUp go through deliver, which updates the stored touch, feeds the
 * recognizers and arbitrates between them. finish removes the entry and resets recognizers that
 * have no touches left. TouchInjector drives one dispatcher with scripted fingers and advances the
 * main queue's virtual clock between steps. simulateTap falls back to firing recognizers and
 * controls directly when the view cannot be hit.
 */
#include "platform/ui/event_dispatch.h"

#include <cmath>

#include "platform/foundation/main_queue.h"
#include "platform/ui/control.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

double now() {
  return foundation::MainQueue::main().now();
}

bool isTapLike(const GestureRecognizer& r) {
  return dynamic_cast<const TapGestureRecognizer*>(&r) || dynamic_cast<const LongPressGestureRecognizer*>(&r);
}

}  // namespace

void EventDispatcher::touchDown(int id, Point location) {
  // If an id that is still active comes down again, it is cancelled first, so its recognizers and
  // control are not left mid-gesture.
  if (active_.count(id)) touchCancel(id);
  View* hit = window_.hitTest(location);
  // A touch that hits no view is not tracked; its later moves and up find no entry and are
  // ignored.
  if (!hit) return;
  ActiveTouch t;
  t.touch = Touch{id, location, location, now(), now(), TouchPhase::began};
  t.hitView = hit->weak_from_this();
  bool aboveControl = false;
  // Walks from the hit view up to the root. Only the first enabled control met is tracked. Once
  // any control, enabled or not, has been passed, the tap and long-press recognizers of its
  // ancestors are skipped so the control keeps its taps, while pans and pinches above it still
  // join.
  for (View* v = hit; v; v = v->superview()) {
    auto* control = dynamic_cast<Control*>(v);
    if (control && !aboveControl && control->isEnabled()) {
      t.control = std::static_pointer_cast<Control>(control->shared_from_this());
    }
    for (auto& r : v->gestureRecognizers()) {
      if (!r->isEnabled() || (aboveControl && isTapLike(*r))) continue;
      t.recognizers.push_back(r);
    }
    if (control) aboveControl = true;
  }
  // The entry is stored before any recognizer is fed, so recognizer actions run while this touch
  // is already in active_.
  auto& entry = active_[id] = std::move(t);
  // Copies: targets may change the tree.
  auto recognizers = entry.recognizers;
  std::weak_ptr<Control> control = entry.control;
  for (auto& w : recognizers) {
    if (auto r = w.lock()) r->touchBegan(active_[id].touch);
  }
  // The control learns where tracking began, in its own coordinates; convertFrom with null
  // converts from window coordinates.
  if (auto c = control.lock()) c->beginTracking(c->convertFrom(location, nullptr));
}

void EventDispatcher::arbitrate(ActiveTouch& t) {
  for (auto& w : t.recognizers) {
    auto r = w.lock();
    if (!r || !r->hasRecognized()) continue;
    // A recognised gesture takes the touches from the control under them...
    if (r->cancelsTouchesInView()) {
      if (auto c = t.control.lock()) {
        // The pointer is cleared before cancelTracking, so the control is cancelled once and later
        // phases of this touch skip it.
        t.control.reset();
        c->cancelTracking();
      }
    }
    // ...and, unless it recognises alongside others, from the other gestures.
    if (r->recognizesSimultaneously()) continue;
    for (auto& other : t.recognizers) {
      auto o = other.lock();
      // fail only acts on a recognizer that is still possible, so one that has already recognised
      // is not undone here.
      if (o && o != r && !o->recognizesSimultaneously()) o->fail();
    }
  }
}

EventDispatcher::ActiveTouch* EventDispatcher::deliver(int id, Point location, TouchPhase phase,
                                                       void (GestureRecognizer::*feed)(const Touch&)) {
  auto it = active_.find(id);
  if (it == active_.end()) return nullptr;
  it->second.touch.location = location;
  it->second.touch.timestamp = now();
  it->second.touch.phase = phase;
  // Arbitrating before feeding lets an earlier winner fail its rivals before they see this phase;
  // the second pass settles wins made during it.
  arbitrate(it->second);
  // The touch and the list are copied to locals, because an action may erase the entry they live
  // in.
  Touch touch = it->second.touch;
  auto recognizers = it->second.recognizers;
  for (auto& w : recognizers) {
    if (auto r = w.lock()) (r.get()->*feed)(touch);
  }
  // A recognizer's action may have ended the touch.
  it = active_.find(id);
  if (it == active_.end()) return nullptr;
  arbitrate(it->second);
  // A pointer into the std::map stays valid until finish erases the entry.
  return &it->second;
}

void EventDispatcher::touchMove(int id, Point location) {
  ActiveTouch* t = deliver(id, location, TouchPhase::moved, &GestureRecognizer::touchMoved);
  if (!t) return;
  // The control follows the finger only while arbitration has not taken the touch from it.
  if (auto c = t->control.lock()) c->continueTracking(c->convertFrom(location, nullptr));
}

void EventDispatcher::touchUp(int id, Point location) {
  ActiveTouch* t = deliver(id, location, TouchPhase::ended, &GestureRecognizer::touchEnded);
  if (!t) return;
  // The control gets the lift point in its own coordinates before the entry is removed.
  if (auto c = t->control.lock()) c->endTracking(c->convertFrom(location, nullptr));
  finish(id);
}

void EventDispatcher::touchCancel(int id) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  // Everything is copied before anyone is notified, since handlers may end or replace this touch.
  Touch touch = it->second.touch;
  touch.phase = TouchPhase::cancelled;
  auto recognizers = it->second.recognizers;
  auto control = it->second.control;
  for (auto& w : recognizers) {
    if (auto r = w.lock()) r->touchCancelled(touch);
  }
  if (auto c = control.lock()) c->cancelTracking();
  finish(id);
}

void EventDispatcher::finish(int id) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  // The entry is erased before any reset. Only recognizers with no touches left are reset, so one
  // still holding another finger, such as a pinch, keeps its gesture.
  auto recognizers = std::move(it->second.recognizers);
  active_.erase(it);
  for (auto& w : recognizers) {
    auto r = w.lock();
    if (r && r->numberOfTouches() == 0) r->reset();
  }
}

// --- injector ---

TouchInjector::TouchInjector(Window& window) : dispatcher_(window.eventDispatcher()) {}

void TouchInjector::down(Point location, int id) {
  dispatcher_.touchDown(id, location);
}
void TouchInjector::move(Point location, int id) {
  dispatcher_.touchMove(id, location);
}
void TouchInjector::up(Point location, int id) {
  dispatcher_.touchUp(id, location);
}
void TouchInjector::cancel(int id) {
  dispatcher_.touchCancel(id);
}

void TouchInjector::tap(Point location) {
  // There is no clock advance and no move between down and up, so a tap recognizer sees zero
  // movement.
  down(location);
  up(location);
}

void TouchInjector::longPress(Point location, double seconds) {
  down(location);
  // Advancing the virtual clock runs due tasks, which includes a long-press timer whose minimum
  // duration has passed.
  foundation::MainQueue::main().advance(seconds);
  up(location);
}

void TouchInjector::drag(Point from, Point to, int steps, double secondsPerStep) {
  auto& queue = foundation::MainQueue::main();
  down(from);
  // There is at least one move, so a steps value of zero or less still moves to `to`.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    queue.advance(secondsPerStep);
    // Each move lands at fraction i/steps along the line. With 8 steps from (0,0) to (80,0), the
    // third move is at (30,0).
    double f = static_cast<double>(i) / steps;
    move({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
  up(to);
}

void TouchInjector::pinch(Point center, double startDistance, double endDistance, int steps) {
  auto& queue = foundation::MainQueue::main();
  auto fingers = [&](double d) {
    return std::pair<Point, Point>{{center.x - d / 2, center.y}, {center.x + d / 2, center.y}};
  };
  auto [a0, b0] = fingers(startDistance);
  // Finger ids 0 and 1 both go down before any move, so a pinch sees two touches from the start.
  down(a0, 0);
  down(b0, 1);
  steps = std::max(1, steps);
  Point a = a0, b = b0;
  for (int i = 1; i <= steps; ++i) {
    queue.advance(1.0 / 60);
    // The distance is interpolated linearly. Start 100, end 200 and 4 steps give 125, 150, 175 and
    // 200.
    double d = startDistance + (endDistance - startDistance) * i / steps;
    std::tie(a, b) = fingers(d);
    move(a, 0);
    move(b, 1);
  }
  up(a, 0);
  up(b, 1);
}

void simulateTap(View& view) {
  // Holds a strong reference, when the view is owned by a shared_ptr, so the view outlives actions
  // that remove it.
  auto keep = view.weak_from_this().lock();
  if (Window* window = view.window()) {
    Point center = view.convertTo({view.bounds().midX(), view.bounds().midY()}, nullptr);
    View* hit = window->hitTest(center);
    // A real touch is used only when the hit at the centre falls inside the view's subtree;
    // otherwise a covering view would take the tap.
    if (hit && hit->isDescendantOf(view)) {
      TouchInjector(*window).tap(center);
      return;
    }
  }
  // The list is copied, since recognizer actions may change the view's recognizers.
  auto recognizers = view.gestureRecognizers();
  for (auto& r : recognizers) {
    // Only tap recognizers are fired here; long press, pan and pinch are left alone.
    if (dynamic_cast<TapGestureRecognizer*>(r.get())) r->simulateRecognition();
  }
  if (auto* control = dynamic_cast<Control*>(&view)) control->simulateTap();
}

}  // namespace ui
