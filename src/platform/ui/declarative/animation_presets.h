#pragma once

#include <functional>

#include "platform/ui/animation.h"

namespace ui::declarative {

// The animations of declarative views, as timings of the view layer.
inline AnimationTiming easeInOut(double duration) {
  return {duration, 0, AnimationCurve::easeInOut};
}
inline AnimationTiming easeOut(double duration) {
  return {duration, 0, AnimationCurve::easeOut};
}

// The same curve run again and again; with `autoreverses` every other run goes backwards.
inline AnimationTiming repeatForever(AnimationTiming timing, bool autoreverses = true) {
  timing.repeatCount = kRepeatForever;
  timing.autoreverses = autoreverses;
  return timing;
}

// Runs `changes` (state writes and the view updates they cause) inside one animation block.
inline void withAnimation(const AnimationTiming& timing, const std::function<void()>& changes,
                          std::function<void(bool)> completion = {}) {
  animate(timing, changes, std::move(completion));
}

}  // namespace ui::declarative
