#pragma once

#include "platform/ui/animation.h"

namespace ui::declarative {

// A spring given as the declarative views give it: response (seconds) and damping fraction.
// Springs here never blend into a running one's velocity (a blend duration of 0).
inline AnimationTiming spring(double response, double dampingFraction) {
  return AnimationTiming::springy(Spring{response, dampingFraction});
}

// The same animation starting `seconds` later.
inline AnimationTiming delayed(AnimationTiming timing, double seconds) {
  timing.delay = seconds;
  return timing;
}

}  // namespace ui::declarative
