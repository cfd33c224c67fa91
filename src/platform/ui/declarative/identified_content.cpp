/*
 * Holds one content view that fills the group and swaps it, cross-fading when an animation block
 * is open. setContent installs the new view; the old one goes to fadeOut, which animates its alpha
 * to zero, or, once setGround has laid a ground, to veil, which raises a cover of the ground's
 * colour over it. Either way, the completion removes the leaving view only if it is still in the
 * group and is not the current content, so a view that was given back in the meantime stays.
 */
#include "platform/ui/declarative/identified_content.h"

#include <algorithm>

#include "platform/ui/animation.h"
#include "platform/ui/animation_engine.h"

namespace ui::declarative {

void IdentifiedContent::setContent(std::shared_ptr<View> content) {
  auto old = std::move(content_);
  content_ = std::move(content);
  if (content_) {
    // The frame is set outside the open block, so the arriving view does not animate its frame to
    // fill the bounds.
    performWithoutAnimation([&] { content_->setFrame(bounds()); });
    addSubview(content_);
  }
  // Nothing leaves when there was no old content or the same view was given again.
  if (!old || old == content_) return;
  const OpenAnimationBlock* block = currentAnimationBlock();
  // Outside a block, or when the new content is null, the old view is removed at once without a
  // fade.
  if (!block || !content_) {
    old->removeFromSuperview();
    return;
  }
  // Setting alpha to 0 without animation and then to 1 inside the block makes the block animate it
  // from 0 to 1.
  performWithoutAnimation([&] { content_->setAlpha(0); });
  content_->setAlpha(1);
  if (ground_)
    veil(old, block->timing);
  else
    fadeOut(old, block->timing);
}

void IdentifiedContent::fadeOut(const std::shared_ptr<View>& old, const AnimationTiming& timing) {
  // The leaving view goes when its fade ends (or at once should the fade be cut short).
  std::weak_ptr<View> leaving = old;
  std::weak_ptr<View> self = weak_from_this();
  animate(
      timing, [&] { old->setAlpha(0); },
      [leaving, self](bool) {
        auto view = leaving.lock();
        auto group = self.lock();
        if (view && group && view->superview() == group.get() &&
            view != static_cast<IdentifiedContent*>(group.get())->content_)
          view->removeFromSuperview();
      });
}

void IdentifiedContent::veil(const std::shared_ptr<View>& old, const AnimationTiming& timing) {
  // The veil's colour carries the fade, not its opacity: a translucent view would be drawn
  // through a layer again. It lies over everything leaving, under the arriving content.
  auto cover = std::make_shared<View>(groundExtent_);
  cover->setUserInteractionEnabled(false);
  const Color color = *ground_->backgroundColor();
  cover->setBackgroundColor(color.withAlpha(0));
  // At index size() - 1 the cover goes just below the last subview, which is the content
  // setContent has just added, so it lies over the ground and every leaving view.
  insertSubview(cover, subviews().size() - 1);
  veils_.push_back(cover);
  std::weak_ptr<View> leaving = old, veil = cover;
  std::weak_ptr<View> self = weak_from_this();
  animate(
      timing, [&] { cover->setBackgroundColor(color); },
      [leaving, veil, self](bool) {
        auto group = std::static_pointer_cast<IdentifiedContent>(self.lock());
        if (!group) return;
        if (auto view = leaving.lock(); view && view->superview() == group.get() && view != group->content_)
          view->removeFromSuperview();
        if (auto cover = veil.lock()) {
          cover->removeFromSuperview();
          // Once dropped from veils_, layoutSubviews and setGround no longer skip or resize it.
          std::erase(group->veils_, cover);
        }
      });
}

void IdentifiedContent::setGround(Color color, const Rect& extent) {
  groundExtent_ = extent;
  if (!ground_) {
    ground_ = std::make_shared<View>();
    ground_->setUserInteractionEnabled(false);
    insertSubview(ground_, 0);
  }
  ground_->setBackgroundColor(color.withAlpha(1));
  ground_->setFrame(extent);
  // Running veils follow the new extent as well.
  for (const auto& cover : veils_) cover->setFrame(extent);
}

void IdentifiedContent::layoutSubviews() {
  View::layoutSubviews();
  for (const auto& subview : subviews())
    if (subview != ground_ && std::find(veils_.begin(), veils_.end(), subview) == veils_.end())
      subview->setFrame(bounds());
}

}  // namespace ui::declarative
