#pragma once

#include "platform/graphics/geometry.h"
#include "platform/ui/device.h"

namespace ui {

// A display: its size in points, pixels per point and the insets its hardware covers.
struct Screen {
  Size size;
  double scale = 1;
  EdgeInsets safeArea;

  static Screen phone() { return {{390, 844}, 3, {47, 0, 34, 0}}; }
  static Screen pad() { return {{820, 1180}, 2, {24, 0, 20, 0}}; }
  static Screen car() { return {{800, 480}, 2, {}}; }
  Rect bounds() const { return Rect{{0, 0}, size}; }
};

// What the views of one window lay out and style for: the kind of device and the screen the
// window fills. Every window carries its own, so a phone and a car screen can be shown side by
// side; a default-made environment (a phone) is what views assume before they are in a window.
struct DisplayEnvironment {
  UserInterfaceIdiom idiom = UserInterfaceIdiom::phone;
  Screen screen = Screen::phone();

  static DisplayEnvironment phone() { return {UserInterfaceIdiom::phone, Screen::phone()}; }
  static DisplayEnvironment pad() { return {UserInterfaceIdiom::pad, Screen::pad()}; }
  static DisplayEnvironment carPlay() { return {UserInterfaceIdiom::carPlay, Screen::car()}; }

  Rect bounds() const { return screen.bounds(); }
  double scale() const { return screen.scale; }
  const EdgeInsets& safeArea() const { return screen.safeArea; }
};

}  // namespace ui
