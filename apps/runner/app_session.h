#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/App/vendrosk_app.h"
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

 private:
  static constexpr double kStandingStillInterval = 1.0;

  std::optional<foundation::paths::ScopedOverrides> paths_;
  std::optional<foundation::UserDefaults::ScopedStandard> defaults_;
  std::unique_ptr<VendroskApp> app_;
  std::unique_ptr<ui::TouchInjector> touches_;
  foundation::Timer standingStill_;
  std::thread preload_;
};

}  // namespace vendrosk::runner
