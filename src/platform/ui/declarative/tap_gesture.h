#pragma once

#include <functional>

#include "platform/ui/view.h"

namespace ui::declarative {

// A single tap anywhere in the view's rectangle runs `action` (the rectangle is the content
// shape: taps count on transparent parts too, as long as no control inside takes them).
void onTapGesture(View& view, std::function<void()> action);

}  // namespace ui::declarative
