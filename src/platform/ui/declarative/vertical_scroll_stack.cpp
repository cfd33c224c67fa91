#include "platform/ui/declarative/vertical_scroll_stack.h"

#include <algorithm>

#include "platform/ui/animation.h"

namespace ui::declarative {

VerticalScrollStack::VerticalScrollStack(double spacing, EdgeInsets padding, bool showsIndicators)
    : spacing_(spacing), padding_(padding), showsIndicators_(showsIndicators) {}

void VerticalScrollStack::addArrangedView(const std::shared_ptr<View>& view) {
  arranged_.push_back(view);
  addSubview(view);
  setNeedsLayout();
}

void VerticalScrollStack::layoutSubviews() {
  ScrollView::layoutSubviews();
  const double width = std::max(0.0, bounds().width() - padding_.left - padding_.right);
  double y = padding_.top;
  bool first = true;
  // Placing the column is layout, not a change the views animate (their reveal may be running).
  performWithoutAnimation([&] {
    for (const auto& view : arranged_) {
      if (view->isHidden()) continue;
      if (!first) y += spacing_;
      first = false;
      const double height = view->fittingSize(width).height;
      view->setFrame(Rect::make(padding_.left, y, width, height));
      y += height;
    }
  });
  setContentSize({bounds().width(), y + padding_.bottom});
}

}  // namespace ui::declarative
