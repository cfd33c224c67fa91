#pragma once

#include <memory>

#include "platform/ui/application.h"

namespace ui::declarative {

// Makes the app's own delegate class the application's delegate: the app entry creates exactly
// one `T` and this adaptor, installed on the application, forwards the launch and scene calls.
template <typename T>
class ApplicationDelegateAdaptor final : public ApplicationDelegate {
 public:
  ApplicationDelegateAdaptor() : delegate_(std::make_shared<T>()) {}

  const std::shared_ptr<T>& delegate() const { return delegate_; }

  bool didFinishLaunching() override { return delegate_->didFinishLaunching(); }
  foundation::SceneConfiguration configurationForConnecting(
      const foundation::SceneSession& session) override {
    return delegate_->configurationForConnecting(session);
  }

  // The app's delegate behind the application's, when it is of type T.
  static std::shared_ptr<T> installed() {
    auto adaptor = std::dynamic_pointer_cast<ApplicationDelegateAdaptor>(Application::shared().delegate());
    return adaptor ? adaptor->delegate() : nullptr;
  }

 private:
  std::shared_ptr<T> delegate_;
};

}  // namespace ui::declarative
