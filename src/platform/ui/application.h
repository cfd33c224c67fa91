#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/scene.h"

namespace ui {

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  // Once, at launch.
  virtual bool didFinishLaunching() { return true; }
  // Once per scene session being connected: which configuration it runs with.
  virtual foundation::SceneConfiguration configurationForConnecting(const foundation::SceneSession& session) {
    return {"Default Configuration", session.role};
  }
};

enum class SceneActivationState { foregroundActive = 0, foregroundInactive, background, unattached };

// A connected scene: its activation state, and whether it shows windows (a phone window scene)
// or templates (the car).
class Scene {
 public:
  Scene(SceneActivationState state, bool windowScene) : state_(state), windowScene_(windowScene) {}
  virtual ~Scene() = default;
  SceneActivationState activationState() const { return state_; }
  void setActivationState(SceneActivationState state) { state_ = state; }
  bool isWindowScene() const { return windowScene_; }

 private:
  SceneActivationState state_;
  bool windowScene_;
};

// The running application: its delegate and its connected scenes, in order.
class Application {
 public:
  static Application& shared();

  const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::vector<std::shared_ptr<Scene>>& connectedScenes() const { return scenes_; }
  void setConnectedScenes(std::vector<std::shared_ptr<Scene>> scenes) { scenes_ = std::move(scenes); }
  // The first scene in the foreground and active, if any.
  std::shared_ptr<Scene> firstForegroundActiveScene() const;

 private:
  std::shared_ptr<ApplicationDelegate> delegate_;
  std::vector<std::shared_ptr<Scene>> scenes_;
};

}  // namespace ui
