#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/render/pixel_buffer.h"

namespace desktop {

// A connection to an X server that finds top-level windows by title and acts on them as a user
// and a window manager would: pointer, wheel and keys through the XTEST extension (the server
// sends them on like a real device's), the keyboard focus, and WM_DELETE_WINDOW to close.
// Coordinates are pixels inside the given window.
class XClient {
 public:
  explicit XClient(const std::string& displayName);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool connected() const { return display_ != nullptr; }
  bool hasTest() const { return hasTest_; }

  // The viewable top-level window with this title (UTF-8); None when there is none.
  Window findWindow(const std::string& title);
  struct Size {
    int width = 0, height = 0;
  };
  Size size(Window window);

  // The window's pixels as the server holds them (not as the program rendered them).
  ui::PixelBuffer grab(Window window);

  void moveTo(Window window, int x, int y);
  void press(Window window, int x, int y);  // the left button goes down there
  void release();                           // and comes up where the pointer is
  void click(Window window, int x, int y);
  // Wheel steps (buttons 4 and 5) with the pointer at that place: positive away from the user.
  void wheel(Window window, int x, int y, int steps);
  // A key by its X name ("F2", "Return", "BackSpace") pressed and released.
  void key(const std::string& name);
  // Printable ASCII, each character a key (with Shift where the keyboard needs it).
  void type(const std::string& text);
  // What a window manager does when the user picks a window: it gets the keyboard.
  void focus(Window window);
  // What a window manager does for the title bar's close button.
  void askToClose(Window window);

 private:
  void keyCode(unsigned keycode, bool shifted);
  void sync();

  Display* display_ = nullptr;
  bool hasTest_ = false;
};

}  // namespace desktop
