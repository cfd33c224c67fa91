#pragma once

#include <memory>

namespace ui {

class View;

// The one view that receives typed text (the keyboard is up while there is one).
std::shared_ptr<View> firstResponder();
void setFirstResponder(const std::shared_ptr<View>& view);
// Makes no view first responder if `view` is it; returns whether it was.
bool resignFirstResponder(const View& view);

}  // namespace ui
