/*
 * Loads the session's inputs on an async thread while the calling thread keeps the splash window
 * drawn. The loader reports its progress through one atomic that both threads share. The loop
 * polls the future without blocking and returns its result once it is ready.
 */
#include "vendrosk/preparation_window.h"

#include <atomic>
#include <chrono>
#include <future>
#include <iostream>

#include "app/App/mapbox_placeholder_view.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"

namespace vendrosk {

namespace {
constexpr Uint32 kFrameMilliseconds = 16;
constexpr double kNothingPrepared = -1;
}  // namespace

std::optional<runner::SessionInputs> loadShowingProgress(const runner::Options& options,
                                                         SDL_Renderer* renderer, SDL_Texture* texture,
                                                         double scale) {
  // -1 means no report has come yet, and the splash shows no progress until one arrives.
  std::atomic<double> progress = kNothingPrepared;
  // `options` and `progress` are captured by reference. They outlive the thread because this
  // function waits for the future before it returns.
  auto loading = std::async(std::launch::async, [&options, &progress] {
    return runner::loadSessionInputs(
        options, std::cerr, [&progress](double fraction, const std::string&) { progress.store(fraction); });
  });

  ui::Window window(ui::DisplayEnvironment::phone());
  auto splash = std::make_shared<MapboxPlaceholderView>();
  splash->setFrame(window.bounds());
  window.addSubview(splash);
  ui::Renderer frames;
  auto& queue = foundation::MainQueue::main();
  // A zero timeout only polls, so events and frames keep coming while the loading thread works.
  while (loading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      // Closing ends the program at once: the preparer, a child of the loading thread, goes
      // with it.
      if (event.type == SDL_QUIT) {
        // `_Exit` skips destructors, including the future's, which would otherwise block until
        // loading ends.
        SDL_Quit();
        std::_Exit(0);
      }
    }
    // Timers on the main queue keep running during the load, so the splash stays animated.
    queue.runDue();
    const double fraction = progress.load();
    splash->setPreparationProgress(fraction == kNothingPrepared ? std::nullopt : std::optional(fraction));
    const ui::PixelBuffer& frame = frames.render(window, scale);
    SDL_UpdateTexture(texture, nullptr, frame.data(), frame.stride());
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_Delay(kFrameMilliseconds);
  }
  // `get` returns the loader's result, or rethrows anything the loading thread threw.
  return loading.get();
}

}  // namespace vendrosk
