#pragma once

#include <memory>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace ui::declarative {

// The scene of one window group: a window scene showing one window.
class WindowScene final : public Scene {
 public:
  WindowScene(std::string identifier, std::shared_ptr<Window> window,
              SceneActivationState state = SceneActivationState::foregroundActive)
      : Scene(state, true), identifier_(std::move(identifier)), window_(std::move(window)) {}

  const std::string& identifier() const { return identifier_; }
  std::shared_ptr<Window> window() const { return window_.lock(); }

 private:
  std::string identifier_;
  std::weak_ptr<Window> window_;
};

}  // namespace ui::declarative
