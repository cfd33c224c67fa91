/*
 * Implements a horizontal pager of equally sized items whose scroll position is the index of the
 * item nearest the centre. itemFrame gives the geometry: the margin first, then items spaced by
 * their width plus the spacing, and offsetCentring turns an index into the offset that centres
 * that item. Each scroll event goes to scrolled, which re-blends the transition effects and writes
 * a changed nearest item to position_ and to the binding. The pan recognizer records the item at
 * the start of a drag, and dragEnded snaps to a target at most one item away from it.
 */
#include "platform/ui/declarative/scroll_position_pager.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/animation.h"
#include "platform/ui/gesture_recognizer.h"

namespace ui::declarative {

namespace {
// A flick faster than this (points per second) moves on even when it travelled less than half.
constexpr double kFlickVelocity = 300;
// Length, in seconds, of the eased snap that follows a drag.
constexpr double kSnapDuration = 0.3;
}  // namespace

ScrollPositionPager::ScrollPositionPager() {
  onScroll = [this](ScrollView&) { scrolled(); };
  panGestureRecognizer()->addTarget([this](GestureRecognizer& pan) {
    // The start item is taken when the drag begins, so dragEnded can limit the snap to one item
    // from where the drag began rather than from where it ended.
    if (pan.state() == GestureState::began) dragStartItem_ = nearestItem();
    if (pan.state() == GestureState::ended || pan.state() == GestureState::cancelled) dragEnded();
  });
}

void ScrollPositionPager::setItems(std::vector<std::shared_ptr<View>> items) {
  for (const auto& item : items_) item->removeFromSuperview();
  items_ = std::move(items);
  for (const auto& item : items_) addSubview(item);
  setNeedsLayout();
}

void ScrollPositionPager::setItemSize(Size size) {
  // An equal size returns early, so repeated calls with the same size do not re-run layout, which
  // recentres on the position.
  if (size == itemSize_) return;
  itemSize_ = size;
  setNeedsLayout();
}

void ScrollPositionPager::setSpacing(double spacing) {
  spacing_ = spacing;
  setNeedsLayout();
}

void ScrollPositionPager::setContentMargin(double margin) {
  if (margin == margin_) return;
  margin_ = margin;
  setNeedsLayout();
}

void ScrollPositionPager::bindScrollPosition(Binding<std::optional<int>> position) {
  binding_ = std::move(position);
}

void ScrollPositionPager::setScrollTransition(Transition transition) {
  transition_ = std::move(transition);
  applyTransitions();
}

Rect ScrollPositionPager::itemFrame(std::size_t index) const {
  // Example: with margin 40, width 200 and spacing 10, item 2 starts at 40 + 2*210 = 460; y
  // centres the item vertically in the bounds.
  const double x = margin_ + static_cast<double>(index) * (itemSize_.width + spacing_);
  return Rect::make(x, (bounds().height() - itemSize_.height) / 2, itemSize_.width, itemSize_.height);
}

double ScrollPositionPager::offsetCentring(std::size_t index) const {
  // Continuing that example, item 2 has midX 560, so a 300-wide view centres it at offset 560 -
  // 150 = 410.
  return itemFrame(index).midX() - bounds().width() / 2;
}

void ScrollPositionPager::updateContentSize() {
  const double n = static_cast<double>(items_.size());
  // Margins sit at both ends and spacing only between items: 3 items of 200 with spacing 10 and
  // margin 40 give 80 + 600 + 20 = 700.
  const double width = items_.empty() ? 0 : 2 * margin_ + n * itemSize_.width + (n - 1) * spacing_;
  setContentSize({width, bounds().height()});
}

void ScrollPositionPager::setScrollPosition(std::optional<int> index) {
  // The position the user's own scrolling just wrote needs no move.
  if (!index || *index < 0 || *index >= static_cast<int>(items_.size()) || index == position_) return;
  // Stored before the offset moves, so a scrolled call caused by this move finds the nearest item
  // already equal and does not write the binding back.
  position_ = index;
  setContentOffset({offsetCentring(static_cast<std::size_t>(*index)), 0});
  applyTransitions();
}

std::optional<int> ScrollPositionPager::nearestItem() const {
  if (items_.empty() || itemSize_.width <= 0 || bounds().width() <= 0) return std::nullopt;
  const double centre = contentOffset().x + bounds().width() / 2;
  const double step = itemSize_.width + spacing_;
  // Inverts offsetCentring: offset 410 in the example gives centre 560, and (560 - 40 - 100) / 210
  // = 2; rounding picks the item whose centre is closest.
  const double index = std::round((centre - margin_ - itemSize_.width / 2) / step);
  // Clamping keeps overscroll past either margin on the first or the last item.
  return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(items_.size() - 1)));
}

void ScrollPositionPager::scrolled() {
  applyTransitions();
  const auto nearest = nearestItem();
  // Only changes are written, so the binding sees one write for each item crossed rather than one
  // for every scroll event.
  if (!nearest || nearest == position_) return;
  position_ = nearest;
  if (binding_) binding_->set(nearest);
}

void ScrollPositionPager::dragEnded() {
  const auto nearest = nearestItem();
  if (!nearest) return;
  int target = *nearest;
  if (dragStartItem_) {
    const double velocity = panGestureRecognizer()->velocity().x;
    const int last = static_cast<int>(items_.size()) - 1;
    // The automatic limit: one item per swipe, a flick turns one even when it moved little.
    if (velocity < -kFlickVelocity) target = std::min(*dragStartItem_ + 1, last);
    if (velocity > kFlickVelocity) target = std::max(*dragStartItem_ - 1, 0);
    target = std::clamp(target, *dragStartItem_ - 1, *dragStartItem_ + 1);
  }
  // Cleared so that the next drag bounds its snap by its own starting item.
  dragStartItem_.reset();
  animate(AnimationTiming{kSnapDuration, 0, AnimationCurve::easeOut}, [&] {
    setContentOffset({offsetCentring(static_cast<std::size_t>(target)), 0});
  });
}

ScrollTransitionPhase ScrollPositionPager::phaseOf(std::size_t index) const {
  const Rect item = itemFrame(index);
  const double left = contentOffset().x, right = left + bounds().width();
  const double half = item.width() / 2;
  // A zero-width item has no half to measure against, so it stays at identity.
  if (half <= 0) return {};
  // Example: for an item 100 wide (half is 50), sticking 20 points past the left edge gives -0.4,
  // and 50 or more gives -1.
  if (item.minX() < left) return {-std::min(1.0, (left - item.minX()) / half)};
  if (item.maxX() > right) return {std::min(1.0, (item.maxX() - right) / half)};
  return {};
}

void ScrollPositionPager::applyTransitions() {
  if (!transition_) return;
  // Evaluated once per pass; the identity effect is the start of every item's blend.
  const ScrollTransitionEffect identity = transition_({});
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const ScrollTransitionPhase phase = phaseOf(i);
    // A wholly visible item has phase 0, so this picks the trailing edge, but t is 0 and the item
    // gets the identity effect exactly.
    const ScrollTransitionEffect edge = transition_({phase.value < 0 ? -1.0 : 1.0});
    // Interactive: the effect follows how far the item has left, not just the phase.
    const double t = std::abs(phase.value);
    // A linear blend: identity scale 1, edge scale 0.8 and t 0.5 give 0.9.
    const double scale = identity.scale + (edge.scale - identity.scale) * t;
    const double opacity = identity.opacity + (edge.opacity - identity.opacity) * t;
    items_[i]->setTransform(AffineTransform::scale(scale, scale));
    items_[i]->setAlpha(opacity);
  }
}

void ScrollPositionPager::layoutSubviews() {
  ScrollView::layoutSubviews();
  updateContentSize();
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->setFrame(itemFrame(i));
  // A new size keeps the item of the scroll position in the centre.
  if (position_ && !isDragging()) setContentOffset({offsetCentring(static_cast<std::size_t>(*position_)), 0});
  // Applied after the offset is settled, so the effects match the final offset.
  applyTransitions();
}

}  // namespace ui::declarative
