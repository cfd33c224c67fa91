/*
 * Provides the single process-wide application object and finds the first connected scene that is
 * in the foreground and active.
 */
#include "platform/ui/application.h"

namespace ui {

Application& Application::shared() {
  static Application application;
  return application;
}

std::shared_ptr<Scene> Application::firstForegroundActiveScene() const {
  for (auto& scene : scenes_) {
    if (scene && scene->activationState() == SceneActivationState::foregroundActive) return scene;
  }
  // Also null when no scenes are connected or every entry is null.
  return nullptr;
}

}  // namespace ui
