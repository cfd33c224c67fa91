#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/declarative/state.h"
#include "platform/ui/scroll_view.h"

namespace ui::declarative {

// The row of dots of a paged tab view: one per page, the current one white, the others dimmed,
// on a dark translucent capsule (the index background shown always).
class PageIndexDots : public View {
 public:
  static constexpr double kDotDiameter = 8;
  static constexpr double kDotSpacing = 8;
  static constexpr double kInset = 8;

  void setPageCount(int count);
  int pageCount() const { return count_; }
  void setCurrentPage(int page);
  int currentPage() const { return current_; }

  Size intrinsicContentSize() const override;
  void drawContent(GraphicsContext& context, const Rect& bounds) const override;

 private:
  int count_ = 0;
  int current_ = 0;
};

// A tab view in the page style: its pages side by side, each as large as the view, swiped one at
// a time, with the index dots always shown near the bottom. The selection is the page's tag (its
// index): a swipe that settles on another page writes it; writing it shows that page.
class PagedTabView : public View {
 public:
  PagedTabView();

  void setPages(std::vector<std::shared_ptr<View>> pages);
  const std::vector<std::shared_ptr<View>>& pages() const { return pages_; }
  void bindSelection(Binding<int> selection);
  // Shows the page (ignored outside the pages).
  void setSelection(int index);
  int selection() const { return selection_; }

  const std::shared_ptr<ScrollView>& scrollView() const { return scroll_; }
  const std::shared_ptr<PageIndexDots>& indexDots() const { return dots_; }

  void layoutSubviews() override;

 private:
  void scrolled();

  std::shared_ptr<ScrollView> scroll_ = std::make_shared<ScrollView>();
  std::shared_ptr<PageIndexDots> dots_ = std::make_shared<PageIndexDots>();
  std::vector<std::shared_ptr<View>> pages_;
  std::optional<Binding<int>> binding_;
  int selection_ = 0;
};

}  // namespace ui::declarative
