#pragma once

#include <functional>
#include <limits>
#include <optional>

namespace ui {

enum class AnimationCurve { easeInOut, easeIn, easeOut, linear };

// A critically- or under-damped spring: `response` is the period of the undamped oscillation
// in seconds, `dampingFraction` 1 settles without overshoot, smaller values bounce.
struct Spring {
  double response = 0.55;
  double dampingFraction = 0.825;
};

inline constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

// How a value moves from its old to its new value over time.
struct AnimationTiming {
  double duration = 0.2;  // ignored by springs, which run until they settle
  double delay = 0;
  AnimationCurve curve = AnimationCurve::easeInOut;
  std::optional<Spring> spring;
  double repeatCount = 1;  // number of runs (kRepeatForever: until replaced)
  bool autoreverses = false;

  static AnimationTiming linear(double duration) { return {duration, 0, AnimationCurve::linear}; }
  static AnimationTiming springy(Spring spring) {
    AnimationTiming t;
    t.spring = spring;
    return t;
  }

  // Length of one run (the settling time for springs).
  double runDuration() const;
  // From the start (delay included) to the last run's end; infinite when repeating forever.
  double totalDuration() const;
  // Fraction of the way from the old to the new value at `elapsed` seconds after the start
  // (delay included). 0 before the delay has passed, 1 at and after the end; springs overshoot.
  double fraction(double elapsed) const;
};

// Eased progress of a curve at linear time t in 0...1.
double curveProgress(AnimationCurve curve, double t);
// Position of a spring released at 0 toward 1, at `seconds`.
double springPosition(const Spring& spring, double seconds);
// Time after which the spring stays within 0.1 % of its target.
double springSettlingTime(const Spring& spring);

// Runs `animations` at once; every animatable property it changes keeps its new model value and
// its presented value moves there on the main queue's clock. `completion(finished)` runs on the
// main queue when the clock passes the end (finished = false when all of its animations were
// replaced or removed before then, at that moment).
void animate(const AnimationTiming& timing, const std::function<void()>& animations,
             std::function<void(bool)> completion = {});
void animate(double duration, const std::function<void()>& animations,
             std::function<void(bool)> completion = {});
// Changes made inside take effect without animation even inside an animation block.
void performWithoutAnimation(const std::function<void()>& changes);

}  // namespace ui
