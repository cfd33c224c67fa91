/*
 * Slides a banner panel in or out from its edge by translating and fading it, then reports
 * completion through the main queue.
 */
#include "kits/navigation/ui/banner_container_view.h"

#include "platform/foundation/main_queue.h"
#include "platform/ui/animation.h"

namespace nav {

BannerContainerView::BannerContainerView(KitAppearance appearance, Edge edge)
    : KitPanel(std::move(appearance)), edge_(edge) {}

void BannerContainerView::show(bool animated, double duration, std::function<void()> animations,
                               std::function<void(bool)> completion) {
  move(true, animated, duration, std::move(animations), std::move(completion));
}

void BannerContainerView::hide(bool animated, double duration, std::function<void()> animations,
                               std::function<void(bool)> completion) {
  move(false, animated, duration, std::move(animations), std::move(completion));
}

void BannerContainerView::move(bool shown, bool animated, double duration, std::function<void()> animations,
                               std::function<void(bool)> completion) {
  // Set before any animation, so isShown() reports the target state at once.
  shown_ = shown;
  // Example: a banner 60 high travels 100; hidden at the top it sits at y -100, hidden at the
  // bottom at +100, and shown at 0.
  const double travel = frame().size.height + 40;
  const double offset = shown ? 0 : (edge_ == Edge::top ? -travel : travel);
  auto changes = [this, shown, offset, animations = std::move(animations)] {
    setTransform(ui::AffineTransform::translation(0, offset));
    setAlpha(shown ? 1 : 0);
    if (animations) animations();
  };
  auto& queue = foundation::MainQueue::main();
  if (animated) {
    ui::animate(duration, changes);
    // The completion keeps to the duration even when nothing had to move.
    if (completion) queue.asyncAfter(duration, [completion = std::move(completion)] { completion(true); });
    return;
  }
  ui::performWithoutAnimation(changes);
  // Even without animation, the completion waits for a later turn of the main queue and never runs
  // inside show() or hide().
  if (completion) queue.async([completion = std::move(completion)] { completion(true); });
}

}  // namespace nav
