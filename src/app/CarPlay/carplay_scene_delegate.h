#pragma once

#include <string_view>

#include "platform/carplay/template_application_scene.h"

namespace vendrosk {

// The car scene's delegate: on connection it wires the app delegate into the car screen's
// manager and search, hands the car over, makes sure a root template shows, starts free drive
// unless guidance runs, dresses the car map and posts "carPlayConnectionChanged" with true; on
// disconnection it unwires, lets the manager take the car screen down and posts false.
// Its lines go to the system log, prefixed "[CarPlay] ".
class CarPlaySceneDelegate : public carplay::TemplateApplicationSceneDelegate {
 public:
  void didConnect(carplay::TemplateApplicationScene& scene,
                  const std::shared_ptr<carplay::InterfaceController>& interfaceController,
                  const std::shared_ptr<carplay::CarWindow>& window) override;
  void didDisconnect(carplay::TemplateApplicationScene& scene,
                     const std::shared_ptr<carplay::InterfaceController>& interfaceController,
                     const std::shared_ptr<carplay::CarWindow>& window) override;
};

}  // namespace vendrosk
