/*
 * Makes each template's view lazily on first use, and lets pass-through views ignore touches on
 * their own empty area.
 */
#include "platform/carplay/template.h"

namespace carplay {

const std::shared_ptr<ui::View>& Template::view() {
  if (!view_) view_ = makeView();
  return view_;
}

ui::View* PassThroughView::hitTest(ui::Point point) {
  ui::View* hit = ui::View::hitTest(point);
  return hit == this ? nullptr : hit;
}

}  // namespace carplay
