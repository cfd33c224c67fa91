#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/device.h"
#include "platform/ui/view.h"

namespace ui {

class EventDispatcher;
class ViewController;

// The display a window fills: size in points, pixels per point, safe-area insets and idiom.
struct Screen {
  Size size;
  double scale = 1;
  EdgeInsets safeArea;
  UserInterfaceIdiom idiom = UserInterfaceIdiom::phone;

  static Screen phone() { return {{390, 844}, 3, {47, 0, 34, 0}, UserInterfaceIdiom::phone}; }
  static Screen pad() { return {{820, 1180}, 2, {24, 0, 20, 0}, UserInterfaceIdiom::pad}; }
  static Screen car() { return {{800, 480}, 2, {}, UserInterfaceIdiom::carPlay}; }
  Rect bounds() const { return Rect{{0, 0}, size}; }
};

enum class UserInterfaceStyle { unspecified, light, dark };

// The root of a screen's view tree. It hosts the root controller's view and, above it, the views
// of presented controllers, and runs a layout pass on the main queue's next turn whenever a
// view inside asks for one.
class Window : public View {
 public:
  explicit Window(const Screen& screen = Screen::phone());
  ~Window() override;

  const Screen& screen() const { return screen_; }
  UserInterfaceIdiom idiom() const { return screen_.idiom; }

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

  EdgeInsets windowSafeArea() const { return screen_.safeArea; }

  // Where injected touches go.
  EventDispatcher& eventDispatcher() { return *dispatcher_; }

 private:
  Screen screen_;
  std::unique_ptr<EventDispatcher> dispatcher_;
  std::shared_ptr<ViewController> root_;
  bool layoutScheduled_ = false;
  UserInterfaceStyle style_ = UserInterfaceStyle::unspecified;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
