/*
 * Keeps a stack of templates and shows the top one in a weakly held car window. Each change
 * redraws the top through showTop, tells the observers, and then queues the completion on the main
 * queue with whether the change happened.
 */
#include "platform/carplay/interface_controller.h"

#include "platform/foundation/main_queue.h"

namespace carplay {

void InterfaceController::finish(Completion completion, bool done) {
  if (completion)
    foundation::MainQueue::main().async([completion = std::move(completion), done] { completion(done); });
}

void InterfaceController::showTop() {
  auto window = window_.lock();
  if (!window) return;
  std::function<void()> back;
  // Only a stack of two or more gets a back handler. It holds the controller weakly, so it does
  // nothing once the controller is gone.
  if (stack_.size() > 1) {
    std::weak_ptr<InterfaceController> weak = weak_from_this();
    back = [weak] {
      if (auto self = weak.lock()) self->popTemplate(true);
    };
  }
  window->showTemplate(topTemplate(), std::move(back));
}

void InterfaceController::setRootTemplate(TemplatePtr root, bool animated, Completion completion) {
  if (!root) return finish(std::move(completion), false);
  stack_ = {root};
  showTop();
  observers_.notify([&](Observer& observer) { observer.didSetRootTemplate(root, animated); });
  finish(std::move(completion), true);
}

void InterfaceController::pushTemplate(TemplatePtr pushed, bool animated, Completion completion) {
  // A push needs a root first; a null or rootless push only reports false.
  if (!pushed || stack_.empty()) return finish(std::move(completion), false);
  stack_.push_back(pushed);
  showTop();
  observers_.notify([&](Observer& observer) { observer.didPushTemplate(pushed, animated); });
  finish(std::move(completion), true);
}

void InterfaceController::popTemplate(bool animated, Completion completion) {
  if (stack_.size() < 2) return finish(std::move(completion), false);
  TemplatePtr popped = stack_.back();
  stack_.pop_back();
  showTop();
  observers_.notify([&](Observer& observer) { observer.didPopTemplate(popped, animated); });
  finish(std::move(completion), true);
}

void InterfaceController::popToRootTemplate(bool animated, Completion completion) {
  if (stack_.size() < 2) return finish(std::move(completion), false);
  while (stack_.size() > 1) popTemplate(animated);
  finish(std::move(completion), true);
}

}  // namespace carplay
