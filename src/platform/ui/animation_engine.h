#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/main_queue.h"
#include "platform/ui/animatable.h"
#include "platform/ui/animation.h"

namespace ui {

class View;

// The completion shared by every property animation one animation block started.
struct AnimationGroup {
  std::function<void(bool)> completion;
  std::vector<std::weak_ptr<View>> views;
  int live = 0;  // animations not yet replaced or removed
  bool done = false;
  foundation::TaskId task = 0;
};

struct PropertyAnimation {
  AnimatableProperty property;
  AnimatableValue from;
  AnimatableValue to;
  double start = 0;
  AnimationTiming timing;
  std::shared_ptr<AnimationGroup> group;

  bool finishedAt(double now) const { return now - start >= timing.totalDuration(); }
  AnimatableValue valueAt(double now) const { return interpolate(from, to, timing.fraction(now - start)); }
};

// The animation block being recorded, or null (also null inside performWithoutAnimation).
struct OpenAnimationBlock {
  AnimationTiming timing;
  double start = 0;
  std::shared_ptr<AnimationGroup> group;
};
OpenAnimationBlock* currentAnimationBlock();

// Ends the group: its animations leave their views and the completion runs.
void finishAnimationGroup(const std::shared_ptr<AnimationGroup>& group, bool finished);

// A group lost one animation before its end; the last loss ends it unfinished.
void animationInterrupted(const std::shared_ptr<AnimationGroup>& group);

}  // namespace ui
