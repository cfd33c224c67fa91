/*
 * Implements a horizontally paged tab view and its row of index dots. The pages sit side by side
 * in a paging scroll view. The scroll callback turns a settled offset into a selection, updates
 * the dots and writes any bound value. setSelection works the other way and moves the offset.
 * layoutSubviews re-frames every page to the current width and, unless a drag is under way, puts
 * the selected page back in view.
 */
#include "platform/ui/declarative/paged_tab_view.h"

#include <algorithm>

#include "platform/render/graphics_context.h"

namespace ui::declarative {

void PageIndexDots::setPageCount(int count) {
  count_ = std::max(0, count);
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

void PageIndexDots::setCurrentPage(int page) {
  current_ = page;
  setNeedsDisplay();
}

Size PageIndexDots::intrinsicContentSize() const {
  if (count_ == 0) return {};
  // Example: three dots take 3*8 + 2*8 = 40 points; adding an 8-point inset on each side gives a
  // 56 by 24 capsule.
  const double dots = count_ * kDotDiameter + (count_ - 1) * kDotSpacing;
  return {dots + 2 * kInset, kDotDiameter + 2 * kInset};
}

void PageIndexDots::drawContent(GraphicsContext& context, const Rect& bounds) const {
  if (count_ == 0) return;
  context.fill(Path::capsule(bounds), Color::black().withAlpha(0.35));
  const double width = count_ * kDotDiameter + (count_ - 1) * kDotSpacing;
  // The dots are centred on the bounds they are drawn in rather than on the intrinsic size, so a
  // wider frame still centres them.
  double x = bounds.midX() - width / 2;
  for (int i = 0; i < count_; ++i, x += kDotDiameter + kDotSpacing) {
    const Color color = Color::white().withAlpha(i == current_ ? 1.0 : 0.35);
    context.fill(Path::circle({x + kDotDiameter / 2, bounds.midY()}, kDotDiameter / 2), color);
  }
}

PagedTabView::PagedTabView() {
  scroll_->setPagingEnabled(true);
  scroll_->onScroll = [this](ScrollView&) { scrolled(); };
  addSubview(scroll_);
  // The dots take no touches, so a swipe over them still reaches the scroll view beneath.
  dots_->setUserInteractionEnabled(false);
  addSubview(dots_);
}

void PagedTabView::setPages(std::vector<std::shared_ptr<View>> pages) {
  for (const auto& page : pages_) page->removeFromSuperview();
  pages_ = std::move(pages);
  for (const auto& page : pages_) scroll_->addSubview(page);
  dots_->setPageCount(static_cast<int>(pages_.size()));
  setNeedsLayout();
}

void PagedTabView::bindSelection(Binding<int> selection) {
  binding_ = std::move(selection);
}

void PagedTabView::setSelection(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return;
  selection_ = index;
  dots_->setCurrentPage(index);
  // The binding is not written here; if this offset change reaches scrolled, the page already
  // equals selection_ and nothing is written back.
  scroll_->setContentOffset({index * scroll_->bounds().width(), 0});
}

void PagedTabView::scrolled() {
  // The selection changes when a swipe settles on a page, not while the finger is down.
  if (scroll_->isDragging() || scroll_->bounds().width() <= 0) return;
  const int page = scroll_->currentPage(LayoutAxis::horizontal);
  if (page == selection_ || page < 0 || page >= static_cast<int>(pages_.size())) return;
  selection_ = page;
  dots_->setCurrentPage(page);
  if (binding_) binding_->set(page);
}

void PagedTabView::layoutSubviews() {
  View::layoutSubviews();
  const Rect b = bounds();
  scroll_->setFrame(b);
  for (std::size_t i = 0; i < pages_.size(); ++i)
    pages_[i]->setFrame(Rect::make(static_cast<double>(i) * b.width(), 0, b.width(), b.height()));
  scroll_->setContentSize({static_cast<double>(pages_.size()) * b.width(), b.height()});
  // During a drag the finger owns the offset. Otherwise a resize keeps the selected page aligned:
  // for example, page 2 at width 320 sits at offset 640.
  if (!scroll_->isDragging()) scroll_->setContentOffset({selection_ * b.width(), 0});
  const Size dots = dots_->intrinsicContentSize();
  dots_->setFrame(Rect::make(b.midX() - dots.width / 2, b.maxY() - dots.height - 8, dots.width, dots.height));
}

}  // namespace ui::declarative
