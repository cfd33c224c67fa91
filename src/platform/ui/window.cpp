#include "platform/ui/window.h"

#include "platform/foundation/main_queue.h"
#include "platform/ui/event_dispatch.h"

namespace ui {

Window::Window(const Screen& screen)
    : View(screen.bounds()), screen_(screen), dispatcher_(std::make_unique<EventDispatcher>(*this)) {
  setBackgroundColor(Color::black());
}

Window::~Window() { *alive_ = false; }

void Window::scheduleLayout() {
  if (layoutScheduled_) return;
  layoutScheduled_ = true;
  std::weak_ptr<bool> alive = alive_;
  foundation::MainQueue::main().async([this, alive] {
    if (alive.expired()) return;
    layoutNow();
  });
}

void Window::layoutNow() {
  layoutScheduled_ = false;
  layoutIfNeeded();
}

}  // namespace ui
