/*
 * Keeps the declarative app's connected scenes in connection order, with each identifier held at
 * most once. connect first removes any scene with the same identifier, then appends the new one at
 * the end, so a reconnected scene moves to the back.
 */
#include "platform/ui/declarative/application.h"

#include <algorithm>

namespace ui::declarative {

Application& Application::shared() {
  static Application instance;
  return instance;
}

std::shared_ptr<Scene> Application::connect(Scene scene) {
  disconnect(scene.identifier);
  auto connected = std::make_shared<Scene>(std::move(scene));
  scenes_.push_back(connected);
  return connected;
}

void Application::disconnect(std::string_view identifier) {
  std::erase_if(scenes_, [&](const auto& s) { return s->identifier == identifier; });
}

std::shared_ptr<Scene> Application::scene(std::string_view identifier) const {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->identifier == identifier; });
  // Null when no scene has the identifier.
  return it == scenes_.end() ? nullptr : *it;
}

void Application::reset() {
  delegate_.reset();
  scenes_.clear();
}

}  // namespace ui::declarative
