#pragma once

#include <memory>
#include <vector>

#include "platform/ui/gesture_recognizer.h"

namespace ui {

class ScrollView;

// The drag that moves a page sheet. Where the finger goes down it notes the scroll views under
// it and how far they were scrolled, so that the sheet can take a drag from a list at its top
// (and put the list back) instead of scrolling it.
class SheetPanGestureRecognizer : public PanGestureRecognizer {
 public:
  struct ScrolledView {
    std::weak_ptr<ScrollView> view;
    Point offsetAtTouchDown;
  };
  const std::vector<ScrolledView>& scrollViewsUnderTouch() const { return scrollViews_; }

  // Whether a drag the other way than `upward` belongs to the scroll views under the touch: any of
  // them could scroll that way from where it was at touch down.
  bool contentScrolls(bool upward) const;
  // Gives the drag to the sheet: the scroll views under the touch go back to where they were and
  // stop following this touch.
  void takeFromScrollViews();

 protected:
  void began(const Touch& touch) override;
  void didReset() override;

 private:
  std::vector<ScrolledView> scrollViews_;
};

}  // namespace ui
