/*
 * Implements the recognizer state machine and four gestures. The dispatcher feeds touchBegan,
 * touchMoved, touchEnded and touchCancelled. The base class records each touch by id, keeps the
 * centroid current and calls the subclass hooks, which move the state. setState calls the targets
 * when the new state is one that fires. reset and fail end the machine, and both call didReset so
 * subclasses clear their timers and accumulated values.
 */
#include "platform/ui/gesture_recognizer.h"

#include <cmath>

#include "platform/ui/view.h"

namespace ui {

namespace {
double distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

void GestureRecognizer::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Disabling mid-gesture sends cancelled to the targets; touchBegan ignores new touches while
  // disabled.
  if (!enabled && (state_ == GestureState::began || state_ == GestureState::changed)) {
    setState(GestureState::cancelled);
  }
}

Point GestureRecognizer::centroid() const {
  // With no touches, the last known centroid is returned, so location() after the final lift still
  // gives where the gesture ended.
  if (touches_.empty()) return lastCentroid_;
  Point sum;
  // The centroid is the mean of the touch locations: fingers at (0,0) and (100,50) give (50,25).
  for (auto& [id, t] : touches_) sum = sum + t.location;
  double n = static_cast<double>(touches_.size());
  return {sum.x / n, sum.y / n};
}

Point GestureRecognizer::location(const View* in) const {
  Point p = centroid();
  return in ? in->convertFrom(p, nullptr) : p;
}

void GestureRecognizer::touchBegan(const Touch& touch) {
  if (!enabled_) return;
  // A repeated id overwrites the stored touch.
  touches_[touch.id] = touch;
  lastCentroid_ = centroid();
  began(touch);
}

bool GestureRecognizer::update(const Touch& touch) {
  auto it = touches_.find(touch.id);
  // A touch that was never begun here, for example one that came down while disabled, is ignored
  // when it moves or ends.
  if (it == touches_.end()) return false;
  it->second = touch;
  lastCentroid_ = centroid();
  return true;
}

void GestureRecognizer::touchMoved(const Touch& touch) {
  if (update(touch)) moved(touch);
}

void GestureRecognizer::touchEnded(const Touch& touch) {
  if (!update(touch)) return;
  // ended runs while the touch is still counted, so subclasses see the lifting finger in
  // touches().
  ended(touch);
  touches_.erase(touch.id);
}

void GestureRecognizer::touchCancelled(const Touch& touch) {
  if (!touches_.count(touch.id)) return;
  cancelled(touch);
  touches_.erase(touch.id);
}

// A recognised gesture reports cancelled to its targets; one that is still possible just fails.
void GestureRecognizer::cancelled(const Touch&) {
  if (state_ == GestureState::began || state_ == GestureState::changed)
    setState(GestureState::cancelled);
  else if (state_ == GestureState::possible)
    setState(GestureState::failed);
}

void GestureRecognizer::fail() {
  if (state_ != GestureState::possible) return;
  // The state is set directly, bypassing setState, so no target fires; didReset then clears the
  // subclass's timer or values.
  state_ = GestureState::failed;
  didReset();
}

void GestureRecognizer::reset() {
  // Touches are cleared too. The dispatcher calls this only once the recognizer has no touches
  // left.
  state_ = GestureState::possible;
  touches_.clear();
  didReset();
}

void GestureRecognizer::setState(GestureState state) {
  state_ = state;
  // Continuous gestures fire on began, changed, ended and cancelled; discrete ones fire only on
  // ended, so a tap's failure is silent.
  bool fire = isContinuous_ ? state != GestureState::failed && state != GestureState::possible
                            : state == GestureState::ended;
  if (!fire) return;
  auto keep = weak_from_this().lock();  // a target may drop the recognizer
  // The actions are copied, so a target that adds targets does not disturb the loop.
  auto actions = actions_;
  for (auto& action : actions) action(*this);
}

void GestureRecognizer::simulateRecognition() {
  if (!enabled_) return;
  if (isContinuous_) {
    // A continuous gesture passes through began and then ended, so its targets see a whole gesture
    // before reset returns it to possible.
    setState(GestureState::began);
    setState(GestureState::ended);
  } else {
    setState(GestureState::ended);
  }
  reset();
}

// --- tap ---

void TapGestureRecognizer::moved(const Touch& touch) {
  // Movement is measured from where the finger went down, not added up. A finger that goes 15
  // points out and comes back has already failed.
  if (state() == GestureState::possible &&
      distance(touch.location, touch.startLocation) > kAllowableMovement) {
    setState(GestureState::failed);
  }
}

void TapGestureRecognizer::ended(const Touch&) {
  // The tap recognises on a lift only when this is the one touch still down and the tap has not
  // failed.
  if (state() == GestureState::possible && touches().size() == 1) setState(GestureState::ended);
}

// --- long press ---

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
  if (timer_) foundation::MainQueue::main().cancel(timer_);
}

void LongPressGestureRecognizer::began(const Touch&) {
  // Only the first finger starts the timer; another finger going down does not restart it.
  if (touches().size() != 1 || state() != GestureState::possible) return;
  std::weak_ptr<GestureRecognizer> weak = weak_from_this();
  // The weak pointer guards the captured `this`: if the task runs after the recognizer is gone, it
  // returns without touching it.
  timer_ = foundation::MainQueue::main().asyncAfter(minimumPressDuration_, [this, weak] {
    auto self = weak.lock();
    if (!self) return;
    // timer_ is cleared first, so didReset and the destructor do not cancel a task that has
    // already run.
    timer_ = 0;
    // The gesture begins only if it is still possible and a finger is still down.
    if (state() == GestureState::possible && !touches().empty()) setState(GestureState::began);
  });
}

void LongPressGestureRecognizer::moved(const Touch& touch) {
  if (state() == GestureState::possible) {
    if (distance(touch.location, touch.startLocation) > kAllowableMovement) {
      // The pending timer is cancelled before the gesture fails.
      didReset();
      setState(GestureState::failed);
    }
  } else if (state() == GestureState::began || state() == GestureState::changed) {
    setState(GestureState::changed);
  }
}

void LongPressGestureRecognizer::ended(const Touch&) {
  if (state() == GestureState::began || state() == GestureState::changed) {
    setState(GestureState::ended);
  } else if (state() == GestureState::possible) {
    // Lifting before the timer fires fails the press and cancels the timer.
    didReset();
    setState(GestureState::failed);
  }
}

void LongPressGestureRecognizer::didReset() {
  if (timer_) foundation::MainQueue::main().cancel(timer_);
  timer_ = 0;
}

// --- pan ---

void PanGestureRecognizer::began(const Touch& touch) {
  // Each finger that goes down while the pan is still possible restarts the measurement from the
  // new centroid.
  if (state() != GestureState::possible) return;
  start_ = last_ = centroid();
  lastTime_ = touch.timestamp;
}

void PanGestureRecognizer::moved(const Touch& touch) {
  Point c = centroid();
  if (state() == GestureState::possible) {
    // Under 10 points from the start, nothing happens. The first move at or past that distance
    // begins the pan with the whole offset as its translation; a move of 12 points begins it at
    // 12.
    if (distance(c, start_) < kHysteresis) return;
    translation_ = c - start_;
    last_ = c;
    lastTime_ = touch.timestamp;
    setState(GestureState::began);
    return;
  }
  if (state() != GestureState::began && state() != GestureState::changed) return;
  double dt = touch.timestamp - lastTime_;
  // Velocity is the last step over its time: 6 points in 1/60 s gives 360 points per second. A
  // step taking zero time keeps the previous velocity.
  if (dt > 0) velocity_ = {(c.x - last_.x) / dt, (c.y - last_.y) / dt};
  // Translation adds up the step deltas, so a value set through setTranslation becomes the new
  // base.
  translation_ = translation_ + (c - last_);
  last_ = c;
  lastTime_ = touch.timestamp;
  setState(GestureState::changed);
}

void PanGestureRecognizer::ended(const Touch&) {
  // touches() still holds the lifting finger, so the pan ends only when the last finger lifts.
  if (touches().size() > 1) return;
  if (state() == GestureState::began || state() == GestureState::changed)
    setState(GestureState::ended);
  else if (state() == GestureState::possible)
    setState(GestureState::failed);
}

void PanGestureRecognizer::didReset() {
  translation_ = velocity_ = Point{};
}

// --- pinch ---

double PinchGestureRecognizer::spread() const {
  // Uses the first two touches in id order, as std::map keeps them, and ignores any third.
  if (touches().size() < 2) return 0;
  auto a = touches().begin()->second.location;
  auto b = std::next(touches().begin())->second.location;
  return distance(a, b);
}

void PinchGestureRecognizer::began(const Touch&) {
  // The start spread is taken when the second finger lands while the pinch is still possible.
  if (touches().size() == 2 && state() == GestureState::possible) startSpread_ = spread();
}

void PinchGestureRecognizer::moved(const Touch&) {
  if (touches().size() < 2 || startSpread_ <= 0) return;
  double now = spread();
  if (state() == GestureState::possible) {
    // The spread must change by 5 points to begin. Starting 100 apart, 104 does nothing and 106
    // begins with a scale of 1.06.
    if (std::abs(now - startSpread_) < 5) return;
    scale_ = now / startSpread_;
    setState(GestureState::began);
  } else if (state() == GestureState::began || state() == GestureState::changed) {
    scale_ = now / startSpread_;
    setState(GestureState::changed);
  }
}

void PinchGestureRecognizer::ended(const Touch&) {
  if (state() == GestureState::began || state() == GestureState::changed)
    setState(GestureState::ended);
  else if (state() == GestureState::possible && touches().size() <= 1)
    setState(GestureState::failed);
}

void PinchGestureRecognizer::didReset() {
  // Back to no start spread and a scale of 1, so moves do nothing until a new second finger lands.
  startSpread_ = 0;
  scale_ = 1;
}

}  // namespace ui
