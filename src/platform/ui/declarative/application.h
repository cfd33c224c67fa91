#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Window;
}

namespace ui::declarative {

enum class SceneActivationState { unattached, foregroundActive, foregroundInactive, background };

// A scene connected to the running app: the phone's window scene or the car's template scene.
struct Scene {
  std::string identifier;
  std::string role;  // one of foundation::scene_role
  SceneActivationState activationState = SceneActivationState::foregroundActive;
  bool isWindowScene = false;
  std::weak_ptr<Window> window;  // window scenes only
};

// The running application: the delegate the app entry installed and the connected scenes, in
// the order they connected. Main thread only.
class Application {
 public:
  static Application& shared();

  // The installed delegate when it is still alive and of type T.
  template <typename T>
  std::shared_ptr<T> delegate() const {
    if (const auto* weak = std::any_cast<std::weak_ptr<T>>(&delegate_)) return weak->lock();
    return nullptr;
  }
  // Not retained: the app entry owns its delegate.
  template <typename T>
  void setDelegate(const std::shared_ptr<T>& delegate) {
    delegate_ = std::weak_ptr<T>(delegate);
  }

  const std::vector<std::shared_ptr<Scene>>& connectedScenes() const { return scenes_; }
  std::shared_ptr<Scene> connect(Scene scene);
  void disconnect(std::string_view identifier);
  std::shared_ptr<Scene> scene(std::string_view identifier) const;

  // No delegate, no scenes (tests start from here).
  void reset();

 private:
  std::any delegate_;
  std::vector<std::shared_ptr<Scene>> scenes_;
};

}  // namespace ui::declarative
