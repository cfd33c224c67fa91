/*
 * Checks that animate() changes a view's model values at once while its presented values move over
 * virtual time advanced by the fixture. Completion callbacks get true when an animation runs to
 * its end and false when a later change replaces or stops it. The fixture's advance and
 * runUntilIdle drive every callback, so none runs inside animate(). The cases cover timing curves,
 * delay, springs, retargeting mid-flight, chaining from a completion, forever-repeating
 * autoreverse, layer and background properties, frames set outside an animation, and blocks that
 * animate nothing.
 */
#include "platform/ui/animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/view.h"
#include "ui_fixture.h"

namespace {

using namespace ui;
using uitest::UiTest;

TEST_F(UiTest, ModelChangesAtOncePresentedFollowsTheCurve) {
  // Alpha goes 1.0 to 0.8 and scale 1 to 0.95 over 0.1 s. At 0.05 s the symmetric curve is half
  // way, so alpha is 0.9 and a is 1 − 0.05 / 2 = 0.975.
  auto v = std::make_shared<View>(Rect::make(0, 0, 100, 40));
  std::vector<bool> done;
  animate(
      0.1,
      [&] {
        v->setTransform(AffineTransform::scale(0.95, 0.95));
        v->setAlpha(0.8);
      },
      [&](bool finished) { done.push_back(finished); });

  EXPECT_EQ(v->alpha(), 0.8);
  EXPECT_EQ(v->transform(), AffineTransform::scale(0.95, 0.95));
  // No time has passed yet, so the presented layer still shows the starting alpha.
  EXPECT_EQ(v->presented().alpha, 1.0);
  advance(0.05);
  // Ease-in-out is symmetric: half way in time is half way in value.
  EXPECT_NEAR(v->presented().alpha, 0.9, 1e-6);
  EXPECT_NEAR(v->presented().transform.a, 0.975, 1e-6);
  EXPECT_TRUE(done.empty());
  advance(0.05);
  // After the full 0.1 s, presented equals model and the completion has run once, with true.
  EXPECT_EQ(v->presented(), v->model());
  EXPECT_EQ(done, (std::vector<bool>{true}));
  EXPECT_FALSE(v->hasRunningAnimations());
}

TEST_F(UiTest, CurvesAtAQuarterOfTheirDuration) {
  struct Case {
    AnimationCurve curve;
    double low, high;
  };
  // At a quarter of the time, linear gives exactly 0.25. Ease-in lags below that and ease-out runs
  // ahead. Ease-in-out is still in its eased-in first half, so it is also low.
  for (Case c : {Case{AnimationCurve::linear, 0.25, 0.25}, Case{AnimationCurve::easeIn, 0.05, 0.12},
                 Case{AnimationCurve::easeOut, 0.3, 0.45}, Case{AnimationCurve::easeInOut, 0.08, 0.15}}) {
    // Resetting the virtual clock to zero for each case makes advance(0.25) count from that case's
    // own start.
    foundation::MainQueue::main().useVirtualClock(0);
    auto v = std::make_shared<View>();
    v->setAlpha(0);
    AnimationTiming timing;
    timing.duration = 1;
    timing.curve = c.curve;
    animate(timing, [&] { v->setAlpha(1); });
    advance(0.25);
    // The curve is streamed as an int so a failure names the case.
    EXPECT_GE(v->presented().alpha, c.low - 1e-9) << static_cast<int>(c.curve);
    EXPECT_LE(v->presented().alpha, c.high + 1e-9) << static_cast<int>(c.curve);
  }
}

TEST_F(UiTest, DelayHoldsTheOldValueThenFrameMoves) {
  auto v = std::make_shared<View>(Rect::make(0, 0, 10, 10));
  AnimationTiming timing = AnimationTiming::linear(1);
  // With a 0.5 s delay and a 1 s linear run: at 0.4 s the view has not moved. At 1.0 s total it is
  // 0.5 s into the run, so minX is 50. At 2.0 s total it is done at 100.
  timing.delay = 0.5;
  animate(timing, [&] { v->setFrame(Rect::make(100, 0, 10, 10)); });
  advance(0.4);
  EXPECT_EQ(v->presented().frame.minX(), 0);
  advance(0.6);
  EXPECT_NEAR(v->presented().frame.minX(), 50, 1e-6);
  advance(1);
  EXPECT_EQ(v->presented().frame.minX(), 100);
}

TEST_F(UiTest, SpringOvershootsAndSettlesBeforeCompleting) {
  auto v = std::make_shared<View>(Rect::make(0, 0, 10, 10));
  bool finished = false;
  animate(
      AnimationTiming::springy({0.5, 0.5}),
      [&] {
        v->setCenter({105, 5});
      },
      [&](bool f) { finished = f; });
  double peak = 0;
  // At most 60 frames of 0.02 s (1.2 s), stopping early if the completion has already reported
  // finished. The centre moves from 5 to 105.
  for (int i = 0; i < 60 && !finished; ++i) {
    advance(0.02);
    peak = std::max(peak, v->presented().frame.midX());
  }
  EXPECT_GT(peak, 110);  // under-damped: past the target
  // Five more seconds leaves the spring time to settle, so the completion has fired and the view
  // rests exactly on the target.
  advance(5);
  EXPECT_TRUE(finished);
  EXPECT_EQ(v->presented().frame.midX(), 105);

  // Critically damped: never past the target, monotonic.
  Spring critical{0.4, 1.0};
  double last = 0;
  // springPosition is sampled on its 0-to-1 path every 0.01 s. It must never pass 1, never go
  // back, and end within 1e-3 of 1 near t = 2.
  for (double t = 0.01; t < 2; t += 0.01) {
    double p = springPosition(critical, t);
    EXPECT_LE(p, 1 + 1e-12);
    EXPECT_GE(p, last);
    last = p;
  }
  EXPECT_NEAR(last, 1, 1e-3);
}

// The first run takes scale 1 to 0.9 over 0.1 s and is at 0.95 after 0.05 s. The second run starts
// from that 0.95, not from the model's 0.9, so 0.05 s later it is half way to 1, at 0.975.
TEST_F(UiTest, ReanimatingAPropertyStartsFromThePresentedValue) {
  auto v = std::make_shared<View>();
  std::vector<bool> first, second;
  animate(
      AnimationTiming::linear(0.1), [&] { v->setTransform(AffineTransform::scale(0.9, 0.9)); },
      [&](bool f) { first.push_back(f); });
  advance(0.05);
  animate(
      AnimationTiming::linear(0.1), [&] { v->setTransform(AffineTransform::identity()); },
      [&](bool f) { second.push_back(f); });
  EXPECT_NEAR(v->presented().transform.a, 0.95, 1e-9);
  // The replaced animation's completion only runs on a main-queue turn, so the queue is drained
  // before checking it.
  runUntilIdle();
  EXPECT_EQ(first, (std::vector<bool>{false}));  // replaced, so not finished
  advance(0.05);
  EXPECT_NEAR(v->presented().transform.a, 0.975, 1e-9);
  advance(0.05);
  EXPECT_EQ(second, (std::vector<bool>{true}));
  EXPECT_TRUE(v->presented().transform.isIdentity());
}

// The completion starts the return step. After 0.15 s the model is already identity while
// presented still begins at 1.1. Half of the second run, on its symmetric default curve, gives
// 1.05.
TEST_F(UiTest, CompletionChainsASecondStep) {
  auto v = std::make_shared<View>();
  animate(
      0.15, [&] { v->setTransform(AffineTransform::scale(1.1, 1.1)); },
      [&](bool) { animate(0.15, [&] { v->setTransform(AffineTransform::identity()); }); });
  advance(0.15);
  EXPECT_TRUE(v->transform().isIdentity());
  EXPECT_NEAR(v->presented().transform.a, 1.1, 1e-9);
  advance(0.075);
  EXPECT_NEAR(v->presented().transform.a, 1.05, 1e-6);
  advance(0.075);
  EXPECT_FALSE(v->hasRunningAnimations());
}

// Alpha pulses 1 to 0.5 and back with 1 s per leg, so a full cycle is 2 s. At 10.25 s it is 0.25 s
// into a forward leg: 1 − 0.5 × 0.25 = 0.875.
TEST_F(UiTest, RepeatingAutoreversingPulseRunsUntilReplaced) {
  auto v = std::make_shared<View>();
  AnimationTiming pulse = AnimationTiming::linear(1);
  pulse.repeatCount = kRepeatForever;
  pulse.autoreverses = true;
  std::vector<bool> done;
  animate(
      pulse, [&] { v->setAlpha(0.5); }, [&](bool f) { done.push_back(f); });
  struct Sample {
    double at, alpha;
  };
  double t = 0;
  for (Sample s :
       {Sample{0.5, 0.75}, Sample{1.0, 0.5}, Sample{1.5, 0.75}, Sample{2.0, 1.0}, Sample{10.25, 0.875}}) {
    // Sample times are absolute, so only the gap since the previous sample is advanced.
    advance(s.at - t);
    t = s.at;
    EXPECT_NEAR(v->presented().alpha, s.alpha, 1e-9) << s.at;
  }
  EXPECT_TRUE(done.empty());
  v->setAlpha(1);  // set without animation: the pulse stops
  runUntilIdle();
  EXPECT_EQ(v->presented().alpha, 1);
  // A pulse stopped by a plain set reports false, once.
  EXPECT_EQ(done, (std::vector<bool>{false}));
}

// Half way through 1 s: the red channel goes black to white and reaches 0.5, corner radius goes 0
// to 20 and reaches 10, shadow opacity goes 0 to 0.4 and reaches 0.2. The layer's model radius is
// 20 at once.
TEST_F(UiTest, LayerLookAndBackgroundAnimateToo) {
  auto v = std::make_shared<View>();
  v->setBackgroundColor(Color::black());
  animate(AnimationTiming::linear(1), [&] {
    v->setBackgroundColor(Color::white());
    v->layer().setCornerRadius(20);
    v->layer().setShadowOpacity(0.4);
  });
  advance(0.5);
  auto p = v->presented();
  EXPECT_NEAR(p.backgroundColor.red, 0.5, 1e-9);
  EXPECT_NEAR(p.cornerRadius, 10, 1e-9);
  EXPECT_NEAR(p.shadowOpacity, 0.2, 1e-9);
  EXPECT_EQ(v->layer().cornerRadius(), 20);
}

TEST_F(UiTest, LayoutAnimatesFramesAndALaterPassKeepsTheAnimation) {
  auto root = std::make_shared<View>(Rect::make(0, 0, 200, 200));
  auto child = std::make_shared<View>(Rect::make(0, 0, 10, 10));
  root->addSubview(child);
  animate(AnimationTiming::linear(1), [&] { child->setFrame(Rect::make(100, 0, 10, 10)); });
  advance(0.5);
  child->setFrame(Rect::make(100, 0, 10, 10));  // the same frame again, outside any animation
  // Setting the frame the animation already targets leaves the running animation in place.
  EXPECT_NEAR(child->presented().frame.minX(), 50, 1e-9);
  child->setFrame(Rect::make(20, 0, 10, 10));  // a new frame without animation jumps there
  EXPECT_EQ(child->presented().frame.minX(), 20);
}

// Both blocks animate nothing; the second applies alpha at once through performWithoutAnimation.
// Their completions still report true, in call order, but only once the queue runs.
TEST_F(UiTest, EmptyBlockAndNoAnimationStillComplete) {
  auto v = std::make_shared<View>();
  std::vector<bool> done;
  animate(
      0.3, [] {}, [&](bool f) { done.push_back(f); });
  animate(
      0.3, [&] { performWithoutAnimation([&] { v->setAlpha(0.2); }); }, [&](bool f) { done.push_back(f); });
  EXPECT_EQ(v->presented().alpha, 0.2);
  EXPECT_TRUE(done.empty());  // never inside the call
  runUntilIdle();
  EXPECT_EQ(done, (std::vector<bool>{true, true}));
}

}  // namespace
