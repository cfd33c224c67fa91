/*
 * Lays out a navigation container: a bar across the top holding the title label and an optional
 * trailing item, with the content view filling the space below. The setters only swap subviews or
 * restyle the title and then mark layout as needed, and layoutSubviews does all the positioning
 * from the current mode, so the setters may be called in any order. In automatic mode the title
 * gets its own 52-point band under the 56-point bar, which pushes the content down to 108.
 */
#include "platform/ui/declarative/navigation_stack.h"

#include <algorithm>

#include "platform/graphics/system_colors.h"

namespace ui::declarative {

NavigationStack::NavigationStack(std::shared_ptr<View> content) : titleLabel_(std::make_shared<Label>()) {
  setBackgroundColor(kSystemBackground);
  titleLabel_->setTextColor(kLabel);
  titleLabel_->setDebugName("navigationTitle");
  addSubview(titleLabel_);
  // Applied before the content is set, so the title's font and alignment already match the default
  // mode from the start.
  setTitleDisplayMode(TitleDisplayMode::automatic);
  setContent(std::move(content));
}

void NavigationStack::setContent(std::shared_ptr<View> content) {
  if (content_) content_->removeFromSuperview();
  content_ = std::move(content);
  // Index 0 puts the content beneath the title label and the trailing item, so tall content never
  // draws over the bar.
  if (content_) insertSubview(content_, 0);
  setNeedsLayout();
}

void NavigationStack::setNavigationTitle(std::string title) {
  titleLabel_->setText(std::move(title));
  setNeedsLayout();
}

void NavigationStack::setTitleDisplayMode(TitleDisplayMode mode) {
  mode_ = mode;
  const bool small = mode == TitleDisplayMode::inlineTitle;
  titleLabel_->setFont(small ? Font::system(17, FontWeight::semibold) : Font::system(34, FontWeight::bold));
  titleLabel_->setTextAlignment(small ? TextAlignment::center : TextAlignment::left);
  setNeedsLayout();
}

void NavigationStack::setTrailingToolbarItem(std::shared_ptr<View> item) {
  if (trailing_) trailing_->removeFromSuperview();
  trailing_ = std::move(item);
  if (trailing_) addSubview(trailing_);
  setNeedsLayout();
}

void NavigationStack::layoutSubviews() {
  View::layoutSubviews();
  const Rect b = bounds();
  double trailingWidth = 0;
  if (trailing_) {
    const Size size = trailing_->intrinsicContentSize();
    trailingWidth = size.width;
    trailing_->setFrame(Rect::make(b.maxX() - kBarMargin - size.width,
                                   b.minY() + (kBarHeight - size.height) / 2, size.width, size.height));
  }
  double contentTop = kBarHeight;
  if (mode_ == TitleDisplayMode::inlineTitle) {
    // Centred on the bar, kept clear of the trailing item on both sides.
    const double side = kBarMargin + (trailingWidth > 0 ? trailingWidth + 8 : 0);
    titleLabel_->setFrame(
        Rect::make(b.minX() + side, b.minY(), std::max(0.0, b.width() - 2 * side), kBarHeight));
  } else {
    titleLabel_->setFrame(Rect::make(b.minX() + kBarMargin, b.minY() + kBarHeight, b.width() - 2 * kBarMargin,
                                     kLargeTitleHeight));
    contentTop += kLargeTitleHeight;
  }
  // The height is clamped at zero, so a view shorter than the bar gives the content an empty frame
  // rather than a negative one.
  if (content_)
    content_->setFrame(
        Rect::make(b.minX(), b.minY() + contentTop, b.width(), std::max(0.0, b.height() - contentTop)));
}

}  // namespace ui::declarative
