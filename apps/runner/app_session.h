#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/App/vendrosk_app.h"
#include "app/CarPlay/carplay_scene_delegate.h"
#include "platform/carplay/search_template.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/timer.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/event_dispatch.h"
#include "runner/options.h"
#include "runner/session_inputs.h"

namespace vendrosk::runner {

// One run of the app as the program starts it: the home folder and region chosen, the phone's
// location source installed, the app launched into its window. Input arrives here the way the
// desktop window and the scripts produce it.
class AppSession {
 public:
  // `inputs` are the files loadSessionInputs read for these options.
  explicit AppSession(const Options& options, SessionInputs inputs = {});
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  VendroskApp& app() { return *app_; }
  ui::Window& window() { return *app_->window(); }
  ui::TouchInjector& touches() { return *touches_; }

  // The visible, topmost view carrying a debug name ("locationButton"); null when there is none.
  std::shared_ptr<ui::View> findView(const std::string& name);

  // Keyboard input to the focused text field; false when no text field has the focus.
  bool type(const std::string& text);
  // "return" (or "enter", "search"), "backspace", "escape"; false for other names or no focus.
  bool pressKey(const std::string& name);
  // One step of the mouse wheel over a window point: over a scroll view positive moves its
  // content down by kWheelStep points (toward its top); over the map positive zooms in.
  void scroll(ui::Point at, double delta);
  static constexpr double kWheelStep = 40;

  // A fix as the phone's location service reports it; it replaces the session's own source.
  void deliverLocation(const location::Location& fix);

  // --- the car ---
  // A car connects as the system would connect one: the app picks the configuration of the
  // car's scene and its scene delegate gets the scene, interface controller and window. False
  // when a car is connected already.
  bool connectCar();
  // False when no car is connected.
  bool disconnectCar();
  // Null while no car is connected.
  carplay::CarWindow* carWindow() { return car_ ? car_->window.get() : nullptr; }
  ui::TouchInjector* carTouches() { return car_ ? car_->touches.get() : nullptr; }
  // The visible, topmost view of that name on the car screen (a template button or list row).
  std::shared_ptr<ui::View> findCarView(const std::string& name);
  // Typing into the search field of the car's top template; false when it shows none.
  bool typeInCar(const std::string& text);
  // "return" or "backspace" in that field; false for other names or no field.
  bool pressKeyInCar(const std::string& name);

 private:
  struct CarConnection {
    carplay::TemplateApplicationScene scene;
    std::shared_ptr<carplay::CarWindow> window;
    std::shared_ptr<carplay::InterfaceController> interfaceController;
    std::shared_ptr<carplay::TemplateApplicationSceneDelegate> delegate;
    std::unique_ptr<ui::TouchInjector> touches;
  };
  std::shared_ptr<carplay::SearchTemplate> carSearch() const;

  static constexpr double kStandingStillInterval = 1.0;

  std::optional<foundation::paths::ScopedOverrides> paths_;
  std::optional<foundation::UserDefaults::ScopedStandard> defaults_;
  std::unique_ptr<VendroskApp> app_;
  std::unique_ptr<ui::TouchInjector> touches_;
  foundation::Timer standingStill_;
  std::thread preload_;
  std::unique_ptr<CarConnection> car_;
};

}  // namespace vendrosk::runner
