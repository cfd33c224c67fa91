/*
 * Scrolls by moving the bounds origin, which is the content offset, so the subviews shift while
 * the clipped bounds show a window onto them. Setup installs a pan recognizer whose callback turns
 * finger travel into offsets measured from where the drag began. Every offset change goes through
 * setContentOffset, which clamps to the scrollable range and fires onScroll only when the offset
 * really moves. When a drag ends with paging on, the offset snaps to a whole page with an animated
 * move.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/animation.h"
#include "platform/ui/first_responder.h"
#include "platform/ui/gesture_recognizer.h"

namespace ui {

ScrollView::ScrollView() {
  setup();
}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
  setup();
}

void ScrollView::setup() {
  setClipsToBounds(true);
  pan_ = std::make_shared<PanGestureRecognizer>();
  // Scrolling runs beside the content's own gestures.
  pan_->setRecognizesSimultaneously(true);
  pan_->addTarget([this](GestureRecognizer&) { handlePan(); });
  addGestureRecognizer(pan_);
}

void ScrollView::setContentSize(Size size) {
  contentSize_ = size;
  // Reapplying the current offset clamps it to the new size: content shrinking from 1000 to 600
  // tall in a 400-tall view moves an offset of 500 to 200.
  setContentOffset(contentOffset());
}

Point ScrollView::maximumContentOffset() const {
  return {std::max(0.0, contentSize_.width - bounds().width()),
          std::max(0.0, contentSize_.height - bounds().height())};
}

Point ScrollView::clamp(Point offset) const {
  Point most = maximumContentOffset();
  return {std::clamp(offset.x, 0.0, most.x), std::clamp(offset.y, 0.0, most.y)};
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  offset = clamp(offset);
  // Returning here keeps onScroll from firing for moves that change nothing, including offsets
  // clamped back to the current one.
  if (offset == contentOffset()) return;
  auto apply = [&] { setBounds(Rect{offset, bounds().size}); };
  if (animated)
    animate(0.3, apply);
  else
    apply();
  if (onScroll) onScroll(*this);
}

void ScrollView::setScrollEnabled(bool enabled) {
  scrollEnabled_ = enabled;
  pan_->setEnabled(enabled);
}

int ScrollView::currentPage(LayoutAxis axis) const {
  double page = axis == LayoutAxis::horizontal ? bounds().width() : bounds().height();
  double offset = axis == LayoutAxis::horizontal ? contentOffset().x : contentOffset().y;
  // The page is rounded to the nearest one: width 320 and offset 500 give 1.5625, so page 2. A
  // zero-sized page reports 0 rather than dividing by zero.
  return page > 0 ? static_cast<int>(std::lround(offset / page)) : 0;
}

void ScrollView::handlePan() {
  switch (pan_->state()) {
    case GestureState::began:
      dragging_ = true;
      // Translation is cumulative since the drag began, so each change is applied to this start
      // offset: start y 100, finger up 40 (t.y = -40) gives 140.
      dragStartOffset_ = contentOffset();
      if (keyboardDismiss_ == KeyboardDismissMode::onDrag) {
        if (auto responder = firstResponder()) resignFirstResponder(*responder);
      }
      // Falling through applies the first movement at once instead of waiting for the next change.
      [[fallthrough]];
    case GestureState::changed: {
      Point t = pan_->translation();
      Point most = maximumContentOffset();
      // Only axes with something to scroll move.
      Point target{most.x > 0 ? dragStartOffset_.x - t.x : 0, most.y > 0 ? dragStartOffset_.y - t.y : 0};
      setContentOffset(target);
      break;
    }
    case GestureState::ended:
    case GestureState::cancelled: {
      dragging_ = false;
      // Without paging the offset stays wherever the last change left it.
      if (!paging_) break;
      Size page = bounds().size;
      Point v = pan_->velocity();
      auto snap = [](double offset, double start, double size, double velocity) {
        if (size <= 0) return offset;
        double startPage = std::round(start / size);
        double pageNow = offset / size;
        // A fast flick turns the page even when it moved less than half of it.
        if (velocity < -300) return (startPage + 1) * size;
        if (velocity > 300) return (startPage - 1) * size;
        // With width 320 and a start of 640 (page 2), velocity -500 goes to 960. A slow drag
        // ending at 800 rounds 2.5 up to page 3, also 960.
        return std::round(pageNow) * size;
      };
      Point target{snap(contentOffset().x, dragStartOffset_.x, page.width, v.x),
                   snap(contentOffset().y, dragStartOffset_.y, page.height, v.y)};
      // The snapped target is clamped again, so a flick past the last page stops at the maximum
      // offset.
      setContentOffset(target, true);
      break;
    }
    default:
      break;
  }
}

}  // namespace ui
