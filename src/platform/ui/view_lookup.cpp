#include "platform/ui/view_lookup.h"

#include "platform/ui/window.h"

namespace ui {

namespace {

bool isDrawn(const View& view) {
  for (const View* v = &view; v; v = v->superview())
    if (v->isHidden() || v->alpha() <= 0) return false;
  return true;
}

// The point (window coordinates) lies inside the window and every ancestor that clips.
bool isUnclipped(const View& view, Point inWindow) {
  for (const View* v = view.superview(); v; v = v->superview()) {
    if (v->superview() && !v->clipsToBounds()) continue;
    if (!v->bounds().contains(v->convertFrom(inWindow, nullptr))) return false;
  }
  return true;
}

// A touch at the point goes to the view, into it, or to the ancestor taking touches for it.
bool receivesTouchAt(const Window& window, const View& view, Point inWindow) {
  View* hit = const_cast<Window&>(window).hitTest(inWindow);
  if (!hit) return false;
  return hit->isDescendantOf(view) || view.isDescendantOf(*hit);
}

bool isVisible(const Window& window, const View& view) {
  if (view.window() != &window || !isDrawn(view)) return false;
  const Point centre = tapPoint(view);
  return isUnclipped(view, centre) && receivesTouchAt(window, view, centre);
}

std::shared_ptr<View> findIn(const Window& window, const std::shared_ptr<View>& root, std::string_view name) {
  if (root->debugName() == name && isVisible(window, *root)) return root;
  // Later subviews draw above earlier ones.
  const auto& subviews = root->subviews();
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
    if (auto found = findIn(window, *it, name)) return found;
  return nullptr;
}

}  // namespace

std::shared_ptr<View> findVisibleView(const Window& window, std::string_view debugName) {
  // The window's own subviews are its screens in stacking order: the root's view first, then one
  // container per presentation, each above the one it was presented from.
  const auto& screens = window.subviews();
  for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen)
    if (auto found = findIn(window, *screen, debugName)) return found;
  return nullptr;
}

Point tapPoint(const View& view) {
  return view.convertRectTo(view.bounds(), nullptr).center();
}

}  // namespace ui
