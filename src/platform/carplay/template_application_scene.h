#pragma once

#include <memory>
#include <string_view>

#include "platform/carplay/car_window.h"
#include "platform/carplay/interface_controller.h"
#include "platform/foundation/scene.h"

namespace carplay {

// The role of the scene a connected car brings.
inline constexpr std::string_view kTemplateApplicationSceneSessionRole =
    foundation::scene_role::kCarTemplateApplication;

// The scene of a connected car; the system passes it along with the car's interface controller
// and window.
class TemplateApplicationScene {
 public:
  foundation::SceneSession session{std::string(kTemplateApplicationSceneSessionRole)};
};

// Told when a car connects and disconnects, on the main thread. Every callback does nothing
// unless overridden.
class TemplateApplicationSceneDelegate {
 public:
  virtual ~TemplateApplicationSceneDelegate() = default;
  virtual void didConnect(TemplateApplicationScene& /*scene*/,
                          const std::shared_ptr<InterfaceController>& /*interfaceController*/,
                          const std::shared_ptr<CarWindow>& /*window*/) {}
  virtual void didDisconnect(TemplateApplicationScene& /*scene*/,
                             const std::shared_ptr<InterfaceController>& /*interfaceController*/,
                             const std::shared_ptr<CarWindow>& /*window*/) {}
};

}  // namespace carplay
