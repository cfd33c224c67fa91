#pragma once

#include <memory>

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

  void layoutSubviews() override;

 private:
  std::shared_ptr<View> content_;
};

}  // namespace ui::declarative
