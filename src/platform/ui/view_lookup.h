#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/view.h"

namespace ui {

class Window;

// The view a user can see and touch under a debug name (View::setDebugName): screens name their
// controls, and scripts and tools reach them through this one lookup.
//
// The window's screens are searched from the topmost presented one down to the root's, each
// view tree front-most first. A view counts when it and its ancestors are shown (not hidden, not
// fully transparent), its centre lies inside the window and every clipping ancestor, and a touch
// at that centre reaches it (or the ancestor that takes its touches), so views covered by a
// presented screen are skipped. Null when no view qualifies.
std::shared_ptr<View> findVisibleView(const Window& window, std::string_view debugName);

// Where a tap on the view lands: its centre in window coordinates.
Point tapPoint(const View& view);

}  // namespace ui
