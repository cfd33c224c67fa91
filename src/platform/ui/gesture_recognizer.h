#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/foundation/main_queue.h"
#include "platform/ui/touch.h"

namespace ui {

class View;

enum class GestureState { possible, began, changed, ended, cancelled, failed };

// Turns the touches that land on its view (or the view's subviews) into a gesture and calls its
// targets. Discrete gestures (tap) call them once at `ended`; continuous ones at `began`,
// every `changed` and at `ended` / `cancelled`.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  using Action = std::function<void(GestureRecognizer&)>;
  virtual ~GestureRecognizer() = default;

  void addTarget(Action action) { actions_.push_back(std::move(action)); }
  GestureState state() const { return state_; }
  View* view() const { return view_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // When recognised, touches in the view are cancelled for the controls under them.
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

  // By default one recognizer wins the touches it shares with others; a simultaneous one
  // keeps recognising alongside (pinch with pan on a map).
  bool recognizesSimultaneously() const { return simultaneous_; }
  void setRecognizesSimultaneously(bool simultaneous) { simultaneous_ = simultaneous; }
  // Another recognizer won: a gesture not yet recognised fails without calling its targets.
  void fail();
  // Began, changed or ended: the gesture has been recognised.
  bool hasRecognized() const {
    return state_ == GestureState::began || state_ == GestureState::changed || state_ == GestureState::ended;
  }

  // Centroid of the current touches in `view`'s coordinates (null: window coordinates).
  Point location(const View* in) const;
  int numberOfTouches() const { return static_cast<int>(touches_.size()); }

  // Fed by the event dispatch.
  void touchBegan(const Touch& touch);
  void touchMoved(const Touch& touch);
  void touchEnded(const Touch& touch);
  void touchCancelled(const Touch& touch);
  // Back to `possible` after the last finger has lifted.
  void reset();

  // Fires the targets as if the gesture had just been recognised (tests, simulateTap).
  void simulateRecognition();

 protected:
  virtual void began(const Touch&) {}
  virtual void moved(const Touch&) {}
  virtual void ended(const Touch&) {}
  virtual void cancelled(const Touch&);
  virtual void didReset() {}
  void setState(GestureState state);
  const std::map<int, Touch>& touches() const { return touches_; }
  Point centroid() const;
  bool isContinuous_ = false;

 private:
  friend class View;
  void attach(View* view) { view_ = view; }
  // Takes the new state of a touch it tracks; false for a touch it does not.
  bool update(const Touch& touch);

  View* view_ = nullptr;
  GestureState state_ = GestureState::possible;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
  bool simultaneous_ = false;
  std::vector<Action> actions_;
  std::map<int, Touch> touches_;
  Point lastCentroid_;
};

// One finger down and up without moving more than 10 points.
class TapGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kAllowableMovement = 10;

 protected:
  void moved(const Touch& touch) override;
  void ended(const Touch& touch) override;
};

// A finger held still for `minimumPressDuration` on the main queue's clock (begins while still
// down), then moves (`changed`) and lifts (`ended`).
class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  LongPressGestureRecognizer() { isContinuous_ = true; }
  ~LongPressGestureRecognizer() override;
  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
  static constexpr double kAllowableMovement = 10;

 protected:
  void began(const Touch& touch) override;
  void moved(const Touch& touch) override;
  void ended(const Touch& touch) override;
  void didReset() override;

 private:
  double minimumPressDuration_ = 0.5;
  foundation::TaskId timer_ = 0;
};

// A drag: begins once the fingers have moved 10 points.
class PanGestureRecognizer : public GestureRecognizer {
 public:
  PanGestureRecognizer() { isContinuous_ = true; }
  static constexpr double kHysteresis = 10;
  // Movement since the gesture began, in `view` coordinates' scale (window points).
  Point translation() const { return translation_; }
  void setTranslation(Point t) { translation_ = t; }
  // Points per second over the last movement.
  Point velocity() const { return velocity_; }

 protected:
  void began(const Touch& touch) override;
  void moved(const Touch& touch) override;
  void ended(const Touch& touch) override;
  void didReset() override;

 private:
  Point start_;
  Point last_;
  double lastTime_ = 0;
  Point translation_;
  Point velocity_;
};

// Two fingers: `scale` is the current finger distance over the distance when it began.
class PinchGestureRecognizer : public GestureRecognizer {
 public:
  PinchGestureRecognizer() { isContinuous_ = true; }
  double scale() const { return scale_; }
  void setScale(double s) { scale_ = s; }

 protected:
  void began(const Touch& touch) override;
  void moved(const Touch& touch) override;
  void ended(const Touch& touch) override;
  void didReset() override;

 private:
  double spread() const;
  double startSpread_ = 0;
  double scale_ = 1;
};

}  // namespace ui
