#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/render/pixel_buffer.h"

namespace desktop {

// A connection to an X server that acts on top-level windows as a user and a window manager
// would: pointer, wheel and keys through the XTEST extension (the server sends them on like a
// real device's), the keyboard focus, and WM_DELETE_WINDOW to close. Windows are named by their
// title and looked up at each use: a program may replace its window by another of the same title
// (SDL does when its renderer needs another visual). Coordinates are pixels inside the window.
class XClient {
 public:
  explicit XClient(const std::string& displayName);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool connected() const { return display_ != nullptr; }
  bool hasTest() const { return hasTest_; }

  // Whether a viewable top-level window has this title (UTF-8).
  bool shows(const std::string& title) { return find(title) != None; }
  struct Size {
    int width = 0, height = 0;
  };
  Size size(const std::string& title);

  // The window's pixels as the server holds them (not as the program rendered them); empty when
  // it is not on the screen.
  ui::PixelBuffer grab(const std::string& title);

  void moveTo(const std::string& title, int x, int y);
  void press(const std::string& title, int x, int y);  // the left button goes down there
  void release();                                      // and comes up where the pointer is
  void click(const std::string& title, int x, int y);
  // Wheel steps (buttons 4 and 5) with the pointer at that place: positive away from the user.
  void wheel(const std::string& title, int x, int y, int steps);
  // A key by its X name ("F2", "Return", "BackSpace") pressed and released.
  void key(const std::string& name);
  // Printable ASCII, each character a key (with Shift where the keyboard needs it).
  void type(const std::string& text);
  // What a window manager does when the user picks a window: it gets the keyboard.
  void focus(const std::string& title);
  // What a window manager does for the title bar's close button.
  void askToClose(const std::string& title);

 private:
  Window find(const std::string& title);
  void keyCode(unsigned keycode, bool shifted);
  void sync();

  Display* display_ = nullptr;
  bool hasTest_ = false;
};

}  // namespace desktop
