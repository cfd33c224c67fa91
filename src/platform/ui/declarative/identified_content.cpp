#include "platform/ui/declarative/identified_content.h"

#include "platform/ui/animation.h"
#include "platform/ui/animation_engine.h"

namespace ui::declarative {

void IdentifiedContent::setContent(std::shared_ptr<View> content) {
  auto old = std::move(content_);
  content_ = std::move(content);
  if (content_) {
    performWithoutAnimation([&] { content_->setFrame(bounds()); });
    addSubview(content_);
  }
  if (!old || old == content_) return;
  const OpenAnimationBlock* block = currentAnimationBlock();
  if (!block || !content_) {
    old->removeFromSuperview();
    return;
  }
  performWithoutAnimation([&] { content_->setAlpha(0); });
  content_->setAlpha(1);
  // The leaving view goes when its fade ends (or at once should the fade be cut short).
  std::weak_ptr<View> leaving = old;
  std::weak_ptr<View> self = weak_from_this();
  animate(
      block->timing, [&] { old->setAlpha(0); },
      [leaving, self](bool) {
        auto view = leaving.lock();
        auto group = self.lock();
        if (view && group && view->superview() == group.get() &&
            view != static_cast<IdentifiedContent*>(group.get())->content_)
          view->removeFromSuperview();
      });
}

void IdentifiedContent::layoutSubviews() {
  View::layoutSubviews();
  for (const auto& subview : subviews()) subview->setFrame(bounds());
}

}  // namespace ui::declarative
