#pragma once

#include <functional>
#include <memory>

#include "platform/ui/view.h"

namespace ui {

class PanGestureRecognizer;

enum class KeyboardDismissMode { none, onDrag };

// A view whose content (its subviews, in content coordinates) is larger than itself; a drag
// moves the visible part (the bounds origin is the content offset). With paging on, a drag that
// ends snaps to the nearest page (one bounds size), toward the drag's direction when it was fast.
class ScrollView : public View {
 public:
  ScrollView();
  explicit ScrollView(const Rect& frame);

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  Point contentOffset() const { return bounds().origin; }
  // Clamped to the scrollable range; animated moves take 0.3 s on the clock.
  void setContentOffset(Point offset, bool animated = false);
  // The largest offset on each axis (zero when the content fits).
  Point maximumContentOffset() const;

  bool isPagingEnabled() const { return paging_; }
  void setPagingEnabled(bool paging) { paging_ = paging; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled);
  KeyboardDismissMode keyboardDismissMode() const { return keyboardDismiss_; }
  void setKeyboardDismissMode(KeyboardDismissMode mode) { keyboardDismiss_ = mode; }
  // The page the offset is on, per axis (0-based, rounded).
  int currentPage(LayoutAxis axis) const;

  // Called after every change of the offset.
  std::function<void(ScrollView&)> onScroll;
  bool isDragging() const { return dragging_; }
  const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

 private:
  void setup();
  void handlePan();
  Point clamp(Point offset) const;

  Size contentSize_;
  bool paging_ = false;
  bool scrollEnabled_ = true;
  bool dragging_ = false;
  KeyboardDismissMode keyboardDismiss_ = KeyboardDismissMode::none;
  Point dragStartOffset_;
  std::shared_ptr<PanGestureRecognizer> pan_;
};

}  // namespace ui
