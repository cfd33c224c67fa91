#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/carplay/car_window.h"
#include "platform/carplay/template.h"
#include "platform/foundation/weak_observers.h"

namespace carplay {

// The car's template stack: a root template and templates pushed over it. The top one is shown
// in the car window. Completions run on a later main-queue turn with whether the change happened.
class InterfaceController : public std::enable_shared_from_this<InterfaceController> {
 public:
  using Completion = std::function<void(bool)>;

  // Told of every change of the stack, with its animated flag. Held weakly.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void didSetRootTemplate(const TemplatePtr& /*root*/, bool /*animated*/) {}
    virtual void didPushTemplate(const TemplatePtr& /*pushed*/, bool /*animated*/) {}
    virtual void didPopTemplate(const TemplatePtr& /*popped*/, bool /*animated*/) {}
  };

  explicit InterfaceController(std::weak_ptr<CarWindow> window) : window_(std::move(window)) {}

  // None until a root is set.
  TemplatePtr rootTemplate() const { return stack_.empty() ? nullptr : stack_.front(); }
  TemplatePtr topTemplate() const { return stack_.empty() ? nullptr : stack_.back(); }
  const std::vector<TemplatePtr>& templates() const { return stack_; }

  // Replaces the whole stack with `root`.
  void setRootTemplate(TemplatePtr root, bool animated, Completion completion = {});
  void pushTemplate(TemplatePtr pushed, bool animated, Completion completion = {});
  // Pops the top template; the root stays (the completion then gets false).
  void popTemplate(bool animated, Completion completion = {});
  void popToRootTemplate(bool animated, Completion completion = {});

  void addObserver(std::weak_ptr<Observer> observer) { observers_.add(std::move(observer)); }

 private:
  void showTop();
  static void finish(Completion completion, bool done);

  std::weak_ptr<CarWindow> window_;
  std::vector<TemplatePtr> stack_;
  foundation::WeakObservers<Observer> observers_;
};

}  // namespace carplay
