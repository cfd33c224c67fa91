/*
 * Keeps an ordered list of arranged subviews and lines the visible ones up along one axis. measure
 * asks each visible view for its fitting size, passing the cross length only to fill-aligned
 * vertical stacks. contentSize sums those sizes into the intrinsic size, and layoutSubviews
 * divides the bounds along the axis and places each view across it. Every setter and list change
 * goes through changed, so both the intrinsic size and the frames are recomputed.
 */
#include "platform/ui/stack_view.h"

#include <algorithm>

namespace ui {

StackView::StackView(std::vector<std::shared_ptr<View>> arranged) {
  // Each view goes through insertion, so duplicates collapse and each becomes a subview.
  for (auto& v : arranged) addArrangedSubview(v);
}

void StackView::changed() {
  // Invalidating both matters because every setting changes the content size as well as the
  // frames.
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

void StackView::setAxis(LayoutAxis axis) {
  axis_ = axis, changed();
}
void StackView::setSpacing(double spacing) {
  spacing_ = spacing, changed();
}
void StackView::setAlignment(StackAlignment alignment) {
  alignment_ = alignment, changed();
}
void StackView::setDistribution(StackDistribution d) {
  distribution_ = d, changed();
}

void StackView::addArrangedSubview(const std::shared_ptr<View>& view) {
  insertArrangedSubview(view, arranged_.size());
}

void StackView::insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index) {
  // Null views and the stack itself are ignored.
  if (!view || view.get() == this) return;
  auto existing = std::find(arranged_.begin(), arranged_.end(), view);
  if (existing != arranged_.end()) {
    std::size_t from = static_cast<std::size_t>(existing - arranged_.begin());
    arranged_.erase(existing);
    // Removing the old entry shifts later positions down: moving A in [A, B, C] to index 3 erases
    // it from 0, then inserts at 2, giving [B, C, A].
    if (index > from) --index;
  }
  if (view->superview() != this) addSubview(view);
  index = std::min(index, arranged_.size());
  arranged_.insert(arranged_.begin() + static_cast<std::ptrdiff_t>(index), view);
  changed();
}

void StackView::removeArrangedSubview(const std::shared_ptr<View>& view) {
  // The view stays a subview, so it is still drawn but no longer placed by the stack.
  std::erase(arranged_, view);
  changed();
}

void StackView::didRemoveSubview(View& subview) {
  // Matched by address, since only a reference to the removed view arrives.
  std::erase_if(arranged_, [&](const auto& v) { return v.get() == &subview; });
  changed();
}

std::vector<std::pair<View*, Size>> StackView::measure(std::optional<double> cross) const {
  std::vector<std::pair<View*, Size>> sizes;
  bool horizontal = axis_ == LayoutAxis::horizontal;
  for (auto& v : arranged_) {
    if (v->isHidden()) continue;
    Size s;
    // A vertical fill stack gives each view its width, so views whose height depends on width
    // (wrapping text) measure correctly.
    if (!horizontal && cross && alignment_ == StackAlignment::fill)
      s = v->fittingSize(*cross);
    else
      s = v->fittingSize();
    sizes.push_back({v.get(), s});
  }
  return sizes;
}

Size StackView::contentSize(std::optional<double> cross) const {
  auto sizes = measure(cross);
  bool horizontal = axis_ == LayoutAxis::horizontal;
  double along = 0, across = 0, largest = 0;
  for (auto& [v, s] : sizes) {
    double a = horizontal ? s.width : s.height;
    along += a;
    largest = std::max(largest, a);
    across = std::max(across, horizontal ? s.height : s.width);
  }
  // Equal filling sizes every view like the longest one. Lengths 40, 60 and 50 with spacing 8 give
  // 60 × 3 + 16 = 196, against 150 + 16 = 166 otherwise.
  if (distribution_ == StackDistribution::fillEqually) along = largest * static_cast<double>(sizes.size());
  if (sizes.size() > 1) along += spacing_ * static_cast<double>(sizes.size() - 1);
  return horizontal ? Size{along, across} : Size{across, along};
}

Size StackView::intrinsicContentSize() const {
  return contentSize(std::nullopt);
}

double StackView::intrinsicHeightForWidth(double width) const {
  // A horizontal stack ignores the width and reports its own content height.
  return axis_ == LayoutAxis::vertical ? contentSize(width).height : contentSize(std::nullopt).height;
}

void StackView::layoutSubviews() {
  bool horizontal = axis_ == LayoutAxis::horizontal;
  Rect b = bounds();
  double alongTotal = horizontal ? b.width() : b.height();
  double crossTotal = horizontal ? b.height() : b.width();
  auto sizes = measure(crossTotal);
  if (sizes.empty()) return;
  double n = static_cast<double>(sizes.size());
  // Room left after spacing: 300 points, three views and spacing 10 leave 280.
  double available = alongTotal - spacing_ * (n - 1);
  std::vector<double> lengths;
  for (auto& [v, s] : sizes) lengths.push_back(horizontal ? s.width : s.height);
  if (distribution_ == StackDistribution::fillEqually) {
    // Each view gets 280 / 3 here; a negative share becomes 0.
    std::fill(lengths.begin(), lengths.end(), std::max(0.0, available / n));
  } else {
    // The last view absorbs the difference between the room and the content.
    double used = 0;
    for (double l : lengths) used += l;
    // Lengths 50, 60 and 70 use 180 of 280, so the last becomes 170. With 150 of room it becomes
    // 40. Only the last view changes, and never below 0.
    lengths.back() = std::max(0.0, lengths.back() + available - used);
  }
  double pos = horizontal ? b.minX() : b.minY();
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    auto [view, size] = sizes[i];
    double natural = horizontal ? size.height : size.width;
    // Fill takes the whole cross length. The other alignments keep the natural size but no more
    // than the cross length.
    double length = alignment_ == StackAlignment::fill ? crossTotal : std::min(natural, crossTotal);
    double crossStart = horizontal ? b.minY() : b.minX();
    double offset = 0;
    // Centring a 20-point view in 44 points offsets it by 12.
    if (alignment_ == StackAlignment::center) offset = (crossTotal - length) / 2;
    if (alignment_ == StackAlignment::trailing) offset = crossTotal - length;
    Rect frame = horizontal ? Rect::make(pos, crossStart + offset, lengths[i], length)
                            : Rect::make(crossStart + offset, pos, length, lengths[i]);
    view->setFrame(frame);
    // Advances past the view and one spacing, so the last view ends at the bounds end when lengths
    // were absorbed.
    pos += lengths[i] + spacing_;
  }
}

}  // namespace ui
