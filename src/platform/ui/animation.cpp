/*
 * Turns animation timings into progress over time and runs animation blocks. animate pushes an
 * open block onto a shared stack while the caller's changes run, so currentAnimationBlock hands
 * its timing, start time and group to whatever records property animations. Afterwards animate
 * schedules the group's end on the main queue. Each group's completion runs at most once, from
 * finishAnimationGroup at the scheduled end or from animationInterrupted when its last animation
 * is lost.
 */
#include "platform/ui/animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/animation_engine.h"
#include "platform/ui/view.h"

namespace ui {

namespace {

// Cubic Bézier timing curve through (0,0), (x1,y1), (x2,y2), (1,1), solved for x = t.
double bezier(double x1, double y1, double x2, double y2, double t) {
  // One coordinate of the curve at parameter s, with its end points fixed at 0 and 1.
  auto coord = [](double p1, double p2, double s) {
    double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
  };
  double lo = 0, hi = 1, s = t;
  // Bisects for the parameter whose x equals t; 40 halvings narrow it to about 1e-12, and the y at
  // that parameter is the eased progress.
  for (int i = 0; i < 40; ++i) {
    s = (lo + hi) / 2;
    if (coord(x1, x2, s) < t)
      lo = s;
    else
      hi = s;
  }
  return coord(y1, y2, s);
}

// The open blocks, innermost last; a null entry marks a performWithoutAnimation scope.
std::vector<OpenAnimationBlock*>& blockStack() {
  static std::vector<OpenAnimationBlock*> stack;
  return stack;
}

}  // namespace

void finishAnimationGroup(const std::shared_ptr<AnimationGroup>& group, bool finished) {
  // The done flag turns repeated calls into no-ops, so the completion runs at most once.
  if (group->done) return;
  group->done = true;
  for (auto& weak : group->views) {
    if (auto view = weak.lock()) view->dropAnimations(group.get());
  }
  group->views.clear();
  if (auto completion = std::move(group->completion)) completion(finished);
}

double curveProgress(AnimationCurve curve, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (curve) {
    case AnimationCurve::linear:
      return t;
    case AnimationCurve::easeIn:
      return bezier(0.42, 0, 1, 1, t);
    case AnimationCurve::easeOut:
      return bezier(0, 0, 0.58, 1, t);
    case AnimationCurve::easeInOut:
      return bezier(0.42, 0, 0.58, 1, t);
  }
  return t;
}

double springPosition(const Spring& spring, double t) {
  if (t <= 0) return 0;
  // Angular frequency from the period, e.g. response 0.55 gives about 11.4 rad/s; the 1e-3 floor
  // keeps the division finite, and negative damping counts as none.
  double w0 = 2 * std::numbers::pi / std::max(spring.response, 1e-3);
  double zeta = std::max(spring.dampingFraction, 0.0);
  if (zeta < 1) {
    // Underdamped: it oscillates at the damped frequency (about 6.46 rad/s for response 0.55 and
    // damping 0.825) under a decaying envelope.
    double wd = w0 * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * w0 * t) * (std::cos(wd * t) + (zeta * w0 / wd) * std::sin(wd * t));
  }
  if (zeta == 1) return 1 - std::exp(-w0 * t) * (1 + w0 * t);
  // Overdamped: two real decay rates and no oscillation.
  double root = std::sqrt(zeta * zeta - 1);
  double r1 = -w0 * (zeta - root), r2 = -w0 * (zeta + root);
  return 1 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}

double springSettlingTime(const Spring& spring) {
  // Undamped springs never settle; give them a long but finite life.
  constexpr double kLongest = 20;
  // Samples 200 times per response period and remembers the last sample still 1e-3 or more from
  // the target. The search stops once the spring has stayed inside that band for over two periods.
  double step = std::max(spring.response, 1e-3) / 200;
  double last = 0;
  for (double t = step; t < kLongest; t += step) {
    if (std::abs(1 - springPosition(spring, t)) >= 1e-3)
      last = t;
    else if (t - last > spring.response * 2)
      break;
  }
  return std::min(kLongest, last + step);
}

double AnimationTiming::runDuration() const {
  return spring ? springSettlingTime(*spring) : std::max(0.0, duration);
}

double AnimationTiming::totalDuration() const {
  if (repeatCount == kRepeatForever) return kRepeatForever;
  // E.g. delay 0.1, duration 0.2, repeatCount 3 and autoreverses give 0.1 + 0.2 × 3 × 2 = 1.3 s;
  // counts below 1 run once.
  return std::max(0.0, delay) + runDuration() * std::max(1.0, repeatCount) * (autoreverses ? 2 : 1);
}

double AnimationTiming::fraction(double elapsed) const {
  double run = runDuration();
  double e = elapsed - std::max(0.0, delay);
  if (e < 0) return 0;
  // A zero-length run jumps straight to the target; with kRepeatForever the end is infinite, so
  // elapsed time alone never reaches it.
  if (run <= 0 || elapsed >= totalDuration()) return 1;
  auto progress = [&](double seconds) {
    return spring ? springPosition(*spring, seconds) : curveProgress(curve, seconds / run);
  };
  double cycle = autoreverses ? 2 * run : run;
  double pos = std::fmod(e, cycle);
  // The back half of an autoreverse cycle replays the curve mirrored: duration 1, linear, e = 1.25
  // gives cycle 2, pos 1.25 and 1 − 0.25 = 0.75.
  if (autoreverses && pos >= run) return 1 - progress(pos - run);
  return progress(pos);
}

OpenAnimationBlock* currentAnimationBlock() {
  auto& stack = blockStack();
  return stack.empty() ? nullptr : stack.back();
}

void animationInterrupted(const std::shared_ptr<AnimationGroup>& group) {
  // Only the loss of the last live animation ends the group, and a group already done ignores
  // further losses.
  if (group->done || --group->live > 0) return;
  // Cancels the scheduled normal end so finishAnimationGroup cannot later report finished;
  // completion(false) is then posted, not called directly.
  foundation::MainQueue::main().cancel(group->task);
  group->done = true;
  group->views.clear();
  if (auto completion = std::move(group->completion)) {
    foundation::MainQueue::main().async([completion] { completion(false); });
  }
}

void animate(const AnimationTiming& timing, const std::function<void()>& animations,
             std::function<void(bool)> completion) {
  auto& queue = foundation::MainQueue::main();
  // The block lives on this stack frame, so its pointer may sit on the stack only while animations
  // runs.
  OpenAnimationBlock block{timing, queue.now(), std::make_shared<AnimationGroup>()};
  block.group->completion = std::move(completion);
  blockStack().push_back(&block);
  try {
    if (animations) animations();
  } catch (...) {
    // Pops before rethrowing so no pointer to the destroyed block is left on the stack.
    blockStack().pop_back();
    throw;
  }
  blockStack().pop_back();

  auto group = block.group;
  // A live count still at 0 means nothing inside registered an animation with this group.
  if (group->live == 0) {
    // Nothing changed: the completion still runs, finished, on the next turn.
    group->done = true;
    if (auto done = std::move(group->completion)) queue.async([done] { done(true); });
    return;
  }
  double total = timing.totalDuration();
  if (total == kRepeatForever) return;  // ends only when replaced or removed
  // The lambda holds the group by shared_ptr, keeping it alive after the block is gone until the
  // end task runs.
  group->task = queue.asyncAfter(total, [group] { finishAnimationGroup(group, true); });
}

void animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion) {
  AnimationTiming timing;
  timing.duration = duration;
  animate(timing, animations, std::move(completion));
}

void performWithoutAnimation(const std::function<void()>& changes) {
  auto& stack = blockStack();
  // Inside changes, currentAnimationBlock returns null even within an enclosing animate call;
  // popping restores the enclosing block.
  stack.push_back(nullptr);
  try {
    changes();
  } catch (...) {
    stack.pop_back();
    throw;
  }
  stack.pop_back();
}

}  // namespace ui
