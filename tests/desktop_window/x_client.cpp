/*
 * Drives an X server as a user and window manager would, for tests. Every action first looks up
 * the window by title with find. find searches the root window's direct children for a viewable
 * one whose title, from titleOf, matches. grab converts the server's image to opaque 32-bit
 * pixels. Pointer, wheel and key methods inject XTEST events. sync then makes the server process
 * them before returning. Closing and focusing go through ordinary Xlib requests.
 */
#include "desktop_window/x_client.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdint>
#include <cstring>

namespace desktop {

namespace {

// The title a window carries: the EWMH UTF-8 one when set, else the old one.
std::string titleOf(Display* display, Window window) {
  // Passing False interns the atoms even when the server has not seen them yet.
  const Atom utf8Name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // Asks for up to 1024 32-bit units of the property, typed UTF8_STRING. When the property is
  // absent, `data` stays null and the legacy WM_NAME is tried instead.
  if (XGetWindowProperty(display, window, utf8Name, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    // `count` is the number of 8-bit items, so the title is taken by length rather than relying on
    // a terminator.
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
  }
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// A failed request about a window that went meanwhile is no fault of the test's.
int ignoreErrors(Display*, XErrorEvent*) {
  // Returning 0 keeps Xlib's default handler, which ends the process, from running when a window
  // disappears between lookup and use.
  return 0;
}

}  // namespace

// On a failed connection `display_` stays null and connected() reports false.
XClient::XClient(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str())) {
  if (!display_) return;
  XSetErrorHandler(ignoreErrors);
  int event = 0, error = 0, major = 0, minor = 0;
  // hasTest_ only records whether XTEST exists; the input methods do not check it.
  hasTest_ = XTestQueryExtension(display_, &event, &error, &major, &minor);
}

XClient::~XClient() {
  if (display_) XCloseDisplay(display_);
}

// XSync waits until the server has handled every queued request, so injected input has reached the
// server when an action returns.
void XClient::sync() {
  XSync(display_, False);
}

// Only direct children of the root are searched, in the stacking order XQueryTree reports. The
// first viewable child with an exactly equal title wins.
Window XClient::find(const std::string& title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = None;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return None;
  for (unsigned i = 0; i < count && found == None; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
        titleOf(display_, children[i]) == title)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

XClient::Size XClient::size(const std::string& title) {
  XWindowAttributes attributes;
  const Window window = find(title);
  // A missing window gives a 0×0 Size.
  if (!window || !XGetWindowAttributes(display_, window, &attributes)) return {};
  return {attributes.width, attributes.height};
}

ui::PixelBuffer XClient::grab(const std::string& title) {
  const Window window = find(title);
  XWindowAttributes extent;
  if (!window || !XGetWindowAttributes(display_, window, &extent)) return {};
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(extent.width),
                            static_cast<unsigned>(extent.height), AllPlanes, ZPixmap);
  if (!image) return {};
  ui::PixelBuffer pixels(extent.width, extent.height);
  for (int y = 0; y < extent.height; ++y) {
    // stride() is in bytes, so each row start is computed from it before being viewed as 32-bit
    // pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(pixels.data() + y * pixels.stride());
    for (int x = 0; x < extent.width; ++x) {
      const unsigned long value = XGetPixel(image, x, y);
      // A 24-bit TrueColor screen: the masks say where each channel lies.
      const auto channel = [&](unsigned long mask) {
        // Shifts the mask down to its lowest set bit and counts the shift. For example, red_mask
        // 0xff0000 gives shift 16 and mask 0xff, so pixel 0x123456 yields red 0x12.
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return static_cast<std::uint32_t>((value >> shift) & mask);
      };
      // Packs the channels as ARGB with alpha forced opaque.
      row[x] = 0xff000000u | channel(image->red_mask) << 16 | channel(image->green_mask) << 8 |
               channel(image->blue_mask);
    }
  }
  XDestroyImage(image);
  return pixels;
}

void XClient::moveTo(const std::string& title, int x, int y) {
  const Window window = find(title);
  if (!window) return;
  int rootX = 0, rootY = 0;
  Window child = None;
  // XTEST motion is in root-window coordinates, so the window-relative point is translated first.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
  sync();
}

void XClient::press(const std::string& title, int x, int y) {
  moveTo(title, x, y);
  XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
  sync();
}

void XClient::release() {
  // The pointer is not moved, so the button comes up wherever the last move left it.
  XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
  sync();
}

void XClient::click(const std::string& title, int x, int y) {
  press(title, x, y);
  release();
}

void XClient::wheel(const std::string& title, int x, int y, int steps) {
  moveTo(title, x, y);
  // Positive steps use Button4 and negative steps use Button5. For example, steps -3 gives three
  // Button5 press-release pairs, and steps 0 only moves the pointer.
  const unsigned button = steps > 0 ? Button4 : Button5;
  for (int i = 0; i < (steps > 0 ? steps : -steps); ++i) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
  }
  sync();
}

void XClient::keyCode(unsigned keycode, bool shifted) {
  // Shift_L is held around the key only when `shifted`, and released after the key comes up.
  const unsigned shift = XKeysymToKeycode(display_, XK_Shift_L);
  if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
  XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  sync();
}

void XClient::key(const std::string& name) {
  keyCode(XKeysymToKeycode(display_, XStringToKeysym(name.c_str())), false);
}

void XClient::type(const std::string& text) {
  for (const char c : text) {
    const KeySym symbol = c == ' ' ? XK_space : static_cast<KeySym>(static_cast<unsigned char>(c));
    // For example, 'A' maps to the same key as 'a'. Its first-level keysym is 'a', which differs
    // from 'A', so Shift is held. Printable ASCII keysyms equal their character codes.
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    // The keysym on the key's first level needs no Shift; one on its second level does.
    keyCode(code, XkbKeycodeToKeysym(display_, code, 0, 0) != symbol);
  }
}

void XClient::focus(const std::string& title) {
  const Window window = find(title);
  if (!window) return;
  // If the window later goes away, focus reverts to the pointer root.
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  sync();
}

// Sends a WM_PROTOCOLS ClientMessage carrying WM_DELETE_WINDOW straight to the window with no
// event mask, so it reaches the client that created the window. Whether the window closes is up to
// the program.
void XClient::askToClose(const std::string& title) {
  const Window window = find(title);
  if (!window) return;
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  sync();
}

}  // namespace desktop
