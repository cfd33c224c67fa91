// The desktop window: SDL2 shows the rendered phone screen; the mouse acts as one finger
// (hold 0.5 s for a long press), the wheel scrolls lists (the style picker) and zooms the map,
// and the keyboard types into the focused text field. F2 (or --car)
// connects a car, whose screen opens in a window beside it.
#include "vendrosk/desktop_window.h"

#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "platform/foundation/main_queue.h"
#include "platform/render/graphics_context.h"
#include "platform/storekit/review_controller.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view.h"
#include "runner/app_session.h"
#include "runner/session_inputs.h"
#include "vendrosk/desktop_car_display.h"
#include "vendrosk/preparation_window.h"

namespace vendrosk {

namespace {

constexpr double kNoteSeconds = 3;
constexpr Uint32 kFrameMilliseconds = 16;

// Where the review request note sits: a small card at the top of the screen.
constexpr ui::Rect kNoteCard{{60, 8}, {270, 30}};

// The note as a texture of its own, drawn over the frames while it shows.
SDL_Texture* makeReviewNote(SDL_Renderer* renderer, double scale) {
  ui::PixelBuffer pixels(static_cast<int>(kNoteCard.width() * scale),
                         static_cast<int>(kNoteCard.height() * scale));
  {
    ui::GraphicsContext gc(pixels, scale);
    const ui::Rect card{{0, 0}, kNoteCard.size};
    gc.fillRoundedRect(card, 15, ui::Color::rgba(0.1, 0.1, 0.12, 0.9));
    gc.drawText("Review requested (App Store prompt)", ui::Font::system(12, ui::FontWeight::semibold),
                ui::Color::white(), card, ui::TextAlignment::center, 1);
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           pixels.width(), pixels.height());
  if (!texture) return nullptr;
  // Our pixels carry premultiplied alpha; plain blending (slightly dark edges) where that is unsupported.
  const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  if (SDL_SetTextureBlendMode(texture, premultiplied) != 0)
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), pixels.stride());
  return texture;
}

// Until when the note shows: a few seconds after each review request.
class ReviewNoteTimer final : public storekit::StoreReviewController::Observer {
 public:
  void reviewRequested(const storekit::ReviewRequest& request) override {
    until_ = request.time + kNoteSeconds;
  }
  bool showsAt(double time) const { return until_ >= time; }

 private:
  double until_ = -1;
};

}  // namespace

int runDesktopWindow(const runner::Options& options) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "vendrosk: cannot open a window: %s\n", SDL_GetError());
    return 3;
  }
  const double scale = options.effectiveScale();
  // The window opens first: preparing a large region takes a while, and shows its progress.
  const ui::Size size = ui::DisplayEnvironment::phone().bounds().size;
  const int width = static_cast<int>(size.width * scale), height = static_cast<int>(size.height * scale);
  SDL_Window* window =
      SDL_CreateWindow("Vendrosk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, width, height)
                                  : nullptr;
  if (!texture) {
    std::fprintf(stderr, "vendrosk: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 3;
  }
  auto inputs = loadShowingProgress(options, renderer, texture, scale);
  if (!inputs) {
    SDL_Quit();
    return 2;
  }
  runner::AppSession session(options, std::move(*inputs));

  auto& queue = foundation::MainQueue::main();
  SDL_Texture* note = makeReviewNote(renderer, scale);
  const SDL_Rect noteRect{
      static_cast<int>(kNoteCard.minX() * scale), static_cast<int>(kNoteCard.minY() * scale),
      static_cast<int>(kNoteCard.width() * scale), static_cast<int>(kNoteCard.height() * scale)};
  const auto noteTimer = std::make_shared<ReviewNoteTimer>();
  storekit::StoreReviewController::addObserver(noteTimer);

  DesktopCarDisplay car(session, window, scale);
  if (options.car) car.toggle();

  ui::Renderer frames;
  const auto toPoint = [&](int x, int y) { return ui::Point{x / scale, y / scale}; };
  bool mouseDown = false;
  bool running = true;
  SDL_StartTextInput();
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (car.handle(event)) continue;
      switch (event.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_WINDOWEVENT:
          // With the car's window open, closing the phone's sends no quit of its own.
          if (event.window.event == SDL_WINDOWEVENT_CLOSE && event.window.windowID == SDL_GetWindowID(window))
            running = false;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button == SDL_BUTTON_LEFT) {
            mouseDown = true;
            session.touches().down(toPoint(event.button.x, event.button.y));
          }
          break;
        case SDL_MOUSEMOTION:
          if (mouseDown) session.touches().move(toPoint(event.motion.x, event.motion.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button == SDL_BUTTON_LEFT && mouseDown) {
            mouseDown = false;
            session.touches().up(toPoint(event.button.x, event.button.y));
          }
          break;
        case SDL_MOUSEWHEEL: {
          int x = 0, y = 0;
          SDL_GetMouseState(&x, &y);
          session.scroll(toPoint(x, y), event.wheel.preciseY != 0 ? event.wheel.preciseY : event.wheel.y);
          break;
        }
        case SDL_TEXTINPUT:
          if (car.hasFocus())
            session.typeInCar(event.text.text);
          else
            session.type(event.text.text);
          break;
        case SDL_KEYDOWN: {
          const SDL_Keycode key = event.key.keysym.sym;
          const char* name = key == SDLK_RETURN || key == SDLK_KP_ENTER ? "return"
                             : key == SDLK_BACKSPACE                    ? "backspace"
                             : key == SDLK_ESCAPE                       ? "escape"
                                                                        : nullptr;
          if (key == SDLK_F2)
            car.toggle();
          else if (name && car.hasFocus())
            session.pressKeyInCar(name);
          else if (name)
            session.pressKey(name);
          break;
        }
        default:
          break;
      }
    }
    queue.runDue();

    const ui::PixelBuffer& frame = frames.render(session.window(), scale);
    SDL_UpdateTexture(texture, nullptr, frame.data(), frame.stride());
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    if (note && noteTimer->showsAt(queue.now())) SDL_RenderCopy(renderer, note, nullptr, &noteRect);
    SDL_RenderPresent(renderer);
    car.render();
    SDL_Delay(kFrameMilliseconds);
  }
  if (car.isOpen()) car.toggle();  // the car leaves before the windows go
  SDL_StopTextInput();
  if (note) SDL_DestroyTexture(note);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace vendrosk
