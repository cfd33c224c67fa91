#pragma once

#include <SDL.h>

#include "platform/ui/renderer.h"
#include "runner/app_session.h"

namespace vendrosk {

// The car screen in a second desktop window beside the phone's, open while a car is connected:
// its mouse is the driver's finger and, while it has the keyboard focus, typing goes to the
// car's search field. Closing the window disconnects the car.
class DesktopCarDisplay {
 public:
  DesktopCarDisplay(runner::AppSession& session, SDL_Window* phoneWindow, double scale);
  ~DesktopCarDisplay();
  DesktopCarDisplay(const DesktopCarDisplay&) = delete;
  DesktopCarDisplay& operator=(const DesktopCarDisplay&) = delete;

  // F2: a car connects, or the connected one leaves.
  void toggle();
  bool isOpen() const { return window_ != nullptr; }
  // The window has the keyboard focus.
  bool hasFocus() const;

  // Takes the events of its own window (mouse, close); false for every other event.
  bool handle(const SDL_Event& event);
  void render();

 private:
  void open();
  void close();
  ui::Point toPoint(int x, int y) const { return {x / scale_, y / scale_}; }

  runner::AppSession& session_;
  SDL_Window* phoneWindow_;
  double scale_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  ui::Renderer frames_;
  bool mouseDown_ = false;
};

}  // namespace vendrosk
