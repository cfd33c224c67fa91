#pragma once

#include <memory>

#include "app/CarPlay/carplay_scene_delegate.h"
#include "main_road/main_road_fixture.h"

namespace vendrosk::testing {

// The map screen with a car that can connect and leave as the system connects one.
class CarTest : public MainRoadTest {
 protected:
  void connectCar() { sceneDelegate.didConnect(scene, interfaceController, window); }
  void disconnectCar() { sceneDelegate.didDisconnect(scene, interfaceController, window); }
  nav::CarPlayManager& manager() { return *app->delegate()->carPlayManager(); }

  CarPlaySceneDelegate sceneDelegate;
  carplay::TemplateApplicationScene scene;
  std::shared_ptr<carplay::CarWindow> window = std::make_shared<carplay::CarWindow>();
  std::shared_ptr<carplay::InterfaceController> interfaceController =
      std::make_shared<carplay::InterfaceController>(window);
};

}  // namespace vendrosk::testing
