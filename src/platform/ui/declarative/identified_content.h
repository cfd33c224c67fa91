#pragma once

#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace ui::declarative {

// A group carrying an identity (`.id`) with the opacity transition: giving it new content under a
// new identity removes the old view and inserts the new one. Inside an animation block the new
// view fades in over the old one, which fades out and leaves when the block's animation ends;
// outside a block the swap is immediate. The content fills the group.
class IdentifiedContent : public View {
 public:
  void setContent(std::shared_ptr<View> content);
  const std::shared_ptr<View>& content() const { return content_; }

  // Lays an opaque ground of one colour under the content, over `extent` (in the group's
  // coordinates), which must hold everything the content draws. A leaving view then stays opaque
  // under a veil of the ground's colour rising to full: over such a ground that is the picture of
  // the view fading out, without drawing the view through a layer of its own.
  void setGround(Color color, const Rect& extent);
  const std::shared_ptr<View>& ground() const { return ground_; }
  // The veils over leaving views (none while no change runs).
  const std::vector<std::shared_ptr<View>>& veils() const { return veils_; }

  void layoutSubviews() override;

 private:
  void fadeOut(const std::shared_ptr<View>& old, const AnimationTiming& timing);
  void veil(const std::shared_ptr<View>& old, const AnimationTiming& timing);

  std::shared_ptr<View> content_;
  std::shared_ptr<View> ground_;
  Rect groundExtent_;
  std::vector<std::shared_ptr<View>> veils_;
};

}  // namespace ui::declarative
