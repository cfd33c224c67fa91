#include "platform/ui/window.h"

#include "platform/foundation/main_queue.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/view_controller.h"

namespace ui {

Window::Window(const DisplayEnvironment& environment)
    : View(environment.bounds()),
      environment_(environment),
      dispatcher_(std::make_unique<EventDispatcher>(*this)) {
  setBackgroundColor(Color::black());
}

Window::~Window() {
  // Controllers leaving with the window take their views out of it: nothing to schedule then.
  *alive_ = false;
  root_.reset();
}

void Window::scheduleLayout() {
  auto& queue = foundation::MainQueue::main();
  // A cleared queue drops the pending pass, so the flag alone is not enough.
  if (!*alive_ || (layoutScheduled_ && queue.hasPendingTasks())) return;
  layoutScheduled_ = true;
  std::weak_ptr<bool> alive = alive_;
  queue.async([this, alive] {
    auto live = alive.lock();
    if (!live || !*live) return;
    layoutNow();
  });
}

void Window::layoutNow() {
  layoutScheduled_ = false;
  layoutIfNeeded();
}

}  // namespace ui

namespace ui {

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (controller == root_) return;
  if (root_) root_->attachAsRoot(nullptr);
  root_ = std::move(controller);
  if (!root_) return;
  root_->attachAsRoot(this);
  std::weak_ptr<ViewController> weak = root_;
  std::weak_ptr<bool> alive = alive_;
  foundation::MainQueue::main().async([this, weak, alive] {
    auto vc = weak.lock();
    if (!alive.expired() && vc && vc == root_) vc->viewDidAppear(false);
  });
}

std::shared_ptr<ViewController> Window::topViewController() const {
  auto vc = root_;
  while (vc && vc->presentedViewController()) vc = vc->presentedViewController();
  return vc;
}

}  // namespace ui
