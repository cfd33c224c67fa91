/*
 * Collects the enabled scroll views under the first finger and their offsets at touch down.
 * Callers can then ask whether the content could scroll in a direction, or take the drag for the
 * sheet. Taking the drag restores those offsets and cancels the scroll views' drags. The list
 * lives from the first touch until a reset with no fingers down.
 */
#include "platform/ui/sheet_pan_gesture_recognizer.h"

#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"

namespace ui {

void SheetPanGestureRecognizer::began(const Touch& touch) {
  // Only the first finger of a fresh gesture records the list, so a second finger leaves it
  // unchanged.
  if (state() == GestureState::possible && touches().size() == 1 && view()) {
    scrollViews_.clear();
    Window* window = view()->window();
    // Walks from the innermost hit view up through its superviews, stopping before the
    // recognizer's own view.
    for (View* v = window ? window->hitTest(touch.location) : nullptr; v && v != view(); v = v->superview()) {
      if (auto* scroll = dynamic_cast<ScrollView*>(v); scroll && scroll->isScrollEnabled())
        scrollViews_.push_back(
            {std::static_pointer_cast<ScrollView>(scroll->shared_from_this()), scroll->contentOffset()});
    }
  }
  PanGestureRecognizer::began(touch);
}

void SheetPanGestureRecognizer::didReset() {
  PanGestureRecognizer::didReset();
  // A reset while a finger is still down keeps the list for that touch.
  if (touches().empty()) scrollViews_.clear();
}

bool SheetPanGestureRecognizer::contentScrolls(bool upward) const {
  for (const ScrolledView& scrolled : scrollViews_) {
    // Scroll views freed since touch down are skipped.
    const auto scroll = scrolled.view.lock();
    if (!scroll) continue;
    const double most = scroll->maximumContentOffset().y;
    // A finger moving up scrolls toward the end of the content, down toward its start.
    if (upward ? scrolled.offsetAtTouchDown.y < most : scrolled.offsetAtTouchDown.y > 0) return true;
  }
  return false;
}

void SheetPanGestureRecognizer::takeFromScrollViews() {
  for (const ScrolledView& scrolled : scrollViews_) {
    const auto scroll = scrolled.view.lock();
    if (!scroll || !scroll->isScrollEnabled()) continue;
    // Disabling cancels the scroll view's drag; it ignores the rest of this touch.
    scroll->setScrollEnabled(false);
    scroll->setScrollEnabled(true);
    // Undoes any scrolling the list did before the sheet took the drag.
    scroll->setContentOffset(scrolled.offsetAtTouchDown);
  }
}

}  // namespace ui
