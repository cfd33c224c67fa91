/*
 * Shows the session's car screen in a second SDL window placed to the right of the phone's.
 * Opening asks the session to connect a car and then builds the window, renderer and streaming
 * texture; closing frees them, and every path that closes on the user's behalf also disconnects
 * the car, so the window and the connection stay in step. `handle` claims the events of its own
 * window and turns mouse pixels into car touches in points. `render` redraws the car window every
 * frame.
 */
#include "vendrosk/desktop_car_display.h"

#include <cstdio>

namespace vendrosk {

namespace {
constexpr int kGap = 16;  // between the phone's window and the car's
}  // namespace

DesktopCarDisplay::DesktopCarDisplay(runner::AppSession& session, SDL_Window* phoneWindow, double scale)
    : session_(session), phoneWindow_(phoneWindow), scale_(scale) {}

DesktopCarDisplay::~DesktopCarDisplay() {
  close();
}

void DesktopCarDisplay::toggle() {
  if (isOpen()) {
    session_.disconnectCar();
    close();
  } else {
    open();
  }
}

void DesktopCarDisplay::open() {
  // A refused connection leaves everything closed. The pixel size is the car window's size in
  // points times `scale`: for example, 400 by 240 points at scale 2 gives 800 by 480 pixels.
  if (isOpen() || !session_.connectCar()) return;
  const ui::Size size = session_.carWindow()->bounds().size;
  const int width = static_cast<int>(size.width * scale_), height = static_cast<int>(size.height * scale_);
  // If SDL reports no position, the centred defaults stay. The new window opens at the phone
  // window's top, `phoneWidth` plus 16 pixels to its right.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, phoneWidth = 0;
  SDL_GetWindowPosition(phoneWindow_, &x, &y);
  SDL_GetWindowSize(phoneWindow_, &phoneWidth, nullptr);
  window_ = SDL_CreateWindow("Vendrosk — CarPlay", x + phoneWidth + kGap, y, width, height, 0);
  renderer_ = window_ ? SDL_CreateRenderer(window_, -1, 0) : nullptr;
  texture_ = renderer_ ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           width, height)
                       : nullptr;
  // Any failed step undoes the connection, so no car stays connected without a window.
  if (!texture_) {
    std::fprintf(stderr, "vendrosk: cannot open the car's window: %s\n", SDL_GetError());
    session_.disconnectCar();
    close();
  }
}

// Resources are freed in reverse order of creation. Clearing `mouseDown_` stops a press left
// unfinished at closing from moving touches after the window reopens.
void DesktopCarDisplay::close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  mouseDown_ = false;
}

bool DesktopCarDisplay::hasFocus() const {
  return window_ && SDL_GetKeyboardFocus() == window_;
}

// Each case returns false for events of other windows, so the caller still gets them. Events of
// its own window are consumed even when ignored, including mouse input while `touches` is null.
bool DesktopCarDisplay::handle(const SDL_Event& event) {
  if (!window_) return false;
  const Uint32 id = SDL_GetWindowID(window_);
  auto* touches = session_.carTouches();
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.windowID != id) return false;
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        session_.disconnectCar();
        close();
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.windowID != id) return false;
      if (event.button.button == SDL_BUTTON_LEFT && touches) {
        mouseDown_ = true;
        touches->down(toPoint(event.button.x, event.button.y));
      }
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.windowID != id) return false;
      if (mouseDown_ && touches) touches->move(toPoint(event.motion.x, event.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.windowID != id) return false;
      if (event.button.button == SDL_BUTTON_LEFT && mouseDown_ && touches) {
        mouseDown_ = false;
        touches->up(toPoint(event.button.x, event.button.y));
      }
      return true;
    // A wheel over the car's window is swallowed, so it never scrolls or zooms the phone's map.
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID == id;
    default:
      return false;
  }
}

void DesktopCarDisplay::render() {
  if (!window_ || !session_.carWindow()) return;
  const ui::PixelBuffer& frame = frames_.render(*session_.carWindow(), scale_);
  SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.stride());
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace vendrosk
