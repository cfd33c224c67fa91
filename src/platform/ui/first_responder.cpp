/*
 * Keeps the first responder as a weak pointer in a function-local static, so a destroyed view
 * stops being first responder without resigning. resignFirstResponder clears it only when the
 * given view is the current one, compared by address.
 */
#include "platform/ui/first_responder.h"

#include "platform/ui/view.h"

namespace ui {

namespace {
std::weak_ptr<View>& current() {
  static std::weak_ptr<View> responder;
  return responder;
}
}  // namespace

std::shared_ptr<View> firstResponder() {
  return current().lock();
}

void setFirstResponder(const std::shared_ptr<View>& view) {
  current() = view;
}

bool resignFirstResponder(const View& view) {
  auto now = current().lock();
  if (now.get() != &view) return false;
  current().reset();
  return true;
}

}  // namespace ui
