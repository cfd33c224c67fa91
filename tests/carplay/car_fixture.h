#pragma once

#include <memory>
#include <string>

#include "app/CarPlay/carplay_scene_delegate.h"
#include "app/Styles/style_catalogue.h"
#include "main_road/main_road_fixture.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view_lookup.h"
#include "render/pixel_probe.h"

namespace vendrosk::testing {

// The map screen with a car that can connect and leave as the system connects one.
class CarTest : public MainRoadTest {
 protected:
  void connectCar() { sceneDelegate.didConnect(scene, interfaceController, window); }
  void disconnectCar() { sceneDelegate.didDisconnect(scene, interfaceController, window); }
  nav::CarPlayManager& manager() { return *app->delegate()->carPlayManager(); }
  // Taps a visible view of the car screen by name and lets what it starts settle.
  void tapOnCar(const std::string& name) {
    window->layoutNow();
    auto view = ui::findVisibleView(*window, name);
    ASSERT_NE(view, nullptr) << name;
    ui::TouchInjector(*window).tap(ui::tapPoint(*view));
    queue().runUntilIdle();
    advance(1.2);
    queue().runUntilIdle();
  }
  // Taps Go on the car's trip preview and lets guidance start.
  void tapGoOnCar() { tapOnCar("goButton"); }
  // Pixels of the car screen in the route colour of a style's theme.
  int routeColouredPixels(const MapStyle& style) {
    window->layoutNow();
    const auto pixels = ui::renderToPixels(*window, 1);
    return render_test::countPixels(pixels, 0, 0, pixels.width(), pixels.height(), [&](const ui::Color& c) {
      return render_test::near(c, style.theme.routeColor, 0.08);
    });
  }

  CarPlaySceneDelegate sceneDelegate;
  carplay::TemplateApplicationScene scene;
  std::shared_ptr<carplay::CarWindow> window = std::make_shared<carplay::CarWindow>();
  std::shared_ptr<carplay::InterfaceController> interfaceController =
      std::make_shared<carplay::InterfaceController>(window);
};

}  // namespace vendrosk::testing
