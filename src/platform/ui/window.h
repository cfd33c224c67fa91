#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/display_environment.h"
#include "platform/ui/view.h"

namespace ui {

class EventDispatcher;
class ViewController;

enum class UserInterfaceStyle { unspecified, light, dark };

// The root of a screen's view tree. It hosts the root controller's view and, above it, the views
// of presented controllers, and runs a layout pass on the main queue's next turn whenever a
// view inside asks for one.
class Window : public View {
 public:
  explicit Window(const DisplayEnvironment& environment = {});
  ~Window() override;

  // The idiom, screen and scale the views in this window lay out and style for.
  const DisplayEnvironment& displayEnvironment() const { return environment_; }

  const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
  // Shows the controller's view filling the window; it appears on the next main-queue turn.
  void setRootViewController(std::shared_ptr<ViewController> controller);
  // The topmost presented controller (the root when nothing is presented).
  std::shared_ptr<ViewController> topViewController() const;

  // The colour scheme forced on everything in the window (unspecified: the system's, dark here).
  UserInterfaceStyle overrideUserInterfaceStyle() const { return style_; }
  void setOverrideUserInterfaceStyle(UserInterfaceStyle style) {
    style_ = style;
    setNeedsDisplay();
  }

  // Called by views of this window that need layout; coalesced into one main-queue task.
  void scheduleLayout();
  // Lays out the whole tree now (the renderer calls this before each frame).
  void layoutNow();

  // Where injected touches go.
  EventDispatcher& eventDispatcher() { return *dispatcher_; }

 private:
  DisplayEnvironment environment_;
  std::unique_ptr<EventDispatcher> dispatcher_;
  std::shared_ptr<ViewController> root_;
  bool layoutScheduled_ = false;
  UserInterfaceStyle style_ = UserInterfaceStyle::unspecified;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
