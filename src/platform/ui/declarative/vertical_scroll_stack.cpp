/*
 * Lays out arranged views as one vertical column inside a scroll view and draws a scroll indicator
 * bar while a drag is under way. addArrangedView records the view, adds it as a subview and asks
 * for layout. layoutSubviews stacks the visible views from top to bottom and sets the content size
 * from where the column ends. drawContent paints whatever indicatorFrame returns, and the pan
 * target asks for a redraw each time the pan fires, so the bar follows the drag.
 */
#include "platform/ui/declarative/vertical_scroll_stack.h"

#include <algorithm>

#include "platform/render/graphics_context.h"
#include "platform/ui/animation.h"
#include "platform/ui/gesture_recognizer.h"

namespace ui::declarative {

namespace {
constexpr double kIndicatorWidth = 3, kIndicatorInset = 3, kIndicatorMinimumLength = 36;
}  // namespace

VerticalScrollStack::VerticalScrollStack(double spacing, EdgeInsets padding, bool showsIndicators)
    : spacing_(spacing), padding_(padding), showsIndicators_(showsIndicators) {
  // The bar comes with the drag and goes when it ends.
  panGestureRecognizer()->addTarget([this](GestureRecognizer&) { setNeedsDisplay(); });
}

Rect VerticalScrollStack::indicatorFrame() const {
  const Rect b = bounds();
  const double content = contentSize().height;
  // There is no bar when indicators are off, no drag is under way, the content fits, or the view
  // has no height; this also keeps the divisions below from dividing by zero.
  if (!showsIndicators_ || !isDragging() || content <= b.height() || b.height() <= 0) return {};
  const double track = b.height() - 2 * kIndicatorInset;
  // The bar's length is the visible share of the track, but never below 36 points. For example,
  // bounds of 400 and content of 1600 give a track of 394 and a length of 394*400/1600 = 98.5.
  const double length = std::max(kIndicatorMinimumLength, track * b.height() / content);
  // Progress runs from 0 at the top to 1 at the maximum offset; a maximum of zero gives 0.
  const double progress = maximumContentOffset().y > 0 ? contentOffset().y / maximumContentOffset().y : 0;
  // The bar's top slides over track minus length. With the numbers above at progress 0.5, it
  // starts 3 + 295.5*0.5 = 150.75 below minY.
  return Rect::make(b.maxX() - kIndicatorInset - kIndicatorWidth,
                    b.minY() + kIndicatorInset + (track - length) * progress, kIndicatorWidth, length);
}

void VerticalScrollStack::drawContent(GraphicsContext& context, const Rect&) const {
  const Rect bar = indicatorFrame();
  if (bar.size.height > 0) context.fillRoundedRect(bar, kIndicatorWidth / 2, Color::white().withAlpha(0.35));
}

void VerticalScrollStack::addArrangedView(const std::shared_ptr<View>& view) {
  arranged_.push_back(view);
  addSubview(view);
  setNeedsLayout();
}

void VerticalScrollStack::layoutSubviews() {
  ScrollView::layoutSubviews();
  // The width is clamped at zero when the padding is wider than the bounds.
  const double width = std::max(0.0, bounds().width() - padding_.left - padding_.right);
  double y = padding_.top;
  bool first = true;
  // Placing the column is layout, not a change the views animate (their reveal may be running).
  performWithoutAnimation([&] {
    for (const auto& view : arranged_) {
      // Hidden views take neither height nor spacing.
      if (view->isHidden()) continue;
      // Spacing goes only between placed views, never before the first.
      if (!first) y += spacing_;
      first = false;
      const double height = view->fittingSize(width).height;
      view->setFrame(Rect::make(padding_.left, y, width, height));
      y += height;
    }
  });
  // The content height is the end of the column plus the bottom padding; the width follows the
  // bounds.
  setContentSize({bounds().width(), y + padding_.bottom});
}

}  // namespace ui::declarative
