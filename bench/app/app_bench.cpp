// Start-up and frame cost of the map screen.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App/settings_keys.h"
#include "app/App/vendrosk_app.h"
#include "app/MapScreen/advanced_view_controller_test_api.h"
#include "app/Styles/style_catalogue.h"
#include "kits/analytics/analytics.h"
#include "kits/geo/region.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/temporary_folder.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view_lookup.h"

extern char** environ;

namespace {

// Runs the program to its end; whether it succeeded.
bool runProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(VENDROSK_PROGRAM)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, VENDROSK_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program from a cold process of a later launch: the prepared Monaco opened, the app launched
// past the splash on the virtual clock, the first frame of the map screen rendered at scale 2 and
// written out. The first launch, which prepares the region, runs once before the timing.
void BM_ProcessStartToFirstMapFrame(benchmark::State& state) {
  foundation::TemporaryFolder folder;
  const auto script = folder / "first-frame.txt";
  std::ofstream(script) << "wait 2.5\nscreenshot map.png\nquit\n";
  // Onboarding done, so the splash and then the map.
  std::filesystem::create_directories(folder / "home");
  std::ofstream(folder / "home/defaults.json") << "{\"hasCompletedOnboarding\": true}\n";
  const std::vector<std::string> arguments{"--headless",    "--home", (folder / "home").string(),  "--script",
                                           script.string(), "--out",  (folder / "frames").string()};
  const auto firstStart = std::chrono::steady_clock::now();
  if (!runProgram(arguments)) {
    state.SkipWithError("the first launch failed");
    return;
  }
  // Beside the figure: the first launch, which prepares the region.
  state.counters["first_launch_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstStart).count();
  for (auto _ : state) {
    if (!runProgram(arguments)) {
      state.SkipWithError("the program failed");
      return;
    }
  }
}
BENCHMARK(BM_ProcessStartToFirstMapFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The app's own share of start-up, with the region already in memory: launch, splash, map screen
// load and its first frame at scale 2 (no file written).
void BM_LaunchToFirstMapFrameWithRegionLoaded(benchmark::State& state) {
  vendrosk::AppDelegate::navigationProvider()->roadGraph();
  foundation::TemporaryFolder folder;
  foundation::paths::ScopedOverrides paths{{.home = folder / "home", .temporary = folder / "tmp"}};
  foundation::UserDefaults::ScopedStandard defaults{folder / "home"};
  analytics::ScopedRecorder analytics;
  defaults.defaults().set(vendrosk::settings_key::kHasCompletedOnboarding, true);
  auto& queue = foundation::MainQueue::main();
  for (auto _ : state) {
    queue.clear();
    queue.useVirtualClock(0);
    auto app = std::make_unique<vendrosk::VendroskApp>();
    app->launch();
    queue.advance(vendrosk::VendroskApp::kSplashSeconds);
    benchmark::DoNotOptimize(ui::renderToPixels(*app->window(), 2).data());
    state.PauseTiming();
    app.reset();
    queue.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToFirstMapFrameWithRegionLoaded)->Unit(benchmark::kMillisecond);

// A launched map screen with every control, for frame timings.
struct MapScreenFixture {
  foundation::TemporaryFolder folder;
  foundation::paths::ScopedOverrides paths{{.home = folder / "home", .temporary = folder / "tmp"}};
  foundation::UserDefaults::ScopedStandard defaults{folder / "home"};
  analytics::ScopedRecorder analytics;
  std::unique_ptr<vendrosk::VendroskApp> app;

  explicit MapScreenFixture(ui::DisplayEnvironment environment = ui::DisplayEnvironment::phone()) {
    auto& queue = foundation::MainQueue::main();
    queue.clear();
    queue.useVirtualClock(0);
    defaults.defaults().set(vendrosk::settings_key::kHasCompletedOnboarding, true);
    app = std::make_unique<vendrosk::VendroskApp>();
    app->launch(environment);
    queue.advance(vendrosk::VendroskApp::kSplashSeconds);
    queue.runUntilIdle();
    // The route row too, so that every control is drawn.
    vendrosk::AdvancedViewControllerTestApi(*app->mapScreen()).buttonStackView()->setHidden(false);
    location::Location fix(43.7347, 7.4206);
    fix.horizontalAccuracy = 5;
    vendrosk::AppDelegate::navigationProvider()->pushLocation(fix);
    queue.advance(1.5);
  }
  ~MapScreenFixture() {
    app.reset();
    foundation::MainQueue::main().clear();
  }
};

// Steady frames: nothing moved since the last one.
void BM_MapScreenFrame(benchmark::State& state) {
  MapScreenFixture fixture;
  ui::Renderer renderer;
  auto& window = *fixture.app->window();
  renderer.render(window, 2);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.render(window, 2).data());
}
BENCHMARK(BM_MapScreenFrame)->Unit(benchmark::kMillisecond);

// Frames while the camera pans: the map design is drawn afresh every time.
void BM_MapScreenFrameWhilePanning(benchmark::State& state) {
  MapScreenFixture fixture;
  ui::Renderer renderer;
  auto& window = *fixture.app->window();
  auto& map = fixture.app->mapScreen()->navigationMapView()->mapView()->map();
  double step = 0;
  for (auto _ : state) {
    step += 1;
    map.setCamera(
        {location::Coordinate{43.7347 + 0.00002 * step, 7.4206}, std::nullopt, std::nullopt, std::nullopt});
    benchmark::DoNotOptimize(renderer.render(window, 2).data());
  }
}
BENCHMARK(BM_MapScreenFrameWhilePanning)->Unit(benchmark::kMillisecond);

// The share button on a phone screen of scale 2, from the tap to the sheet on screen: the map
// drawn without its controls, the caption card, the PNG encoded and written to the temporary
// folder, the sheet loaded with its preview and the frame that shows it. Compare with
// BM_MapScreenFrame and BM_MapScreenFrameWhilePanning (one frame each) of the same run.
void BM_ShareButtonTapToSheetShown(benchmark::State& state) {
  auto phone = ui::DisplayEnvironment::phone();
  phone.screen.scale = 2;
  MapScreenFixture fixture(phone);
  auto& queue = foundation::MainQueue::main();
  auto& window = *fixture.app->window();
  auto& screen = *fixture.app->mapScreen();
  ui::Renderer renderer;
  renderer.render(window, 2);
  ui::TouchInjector finger(window);
  const ui::Point share = ui::tapPoint(*vendrosk::AdvancedViewControllerTestApi(screen).shareButton());
  for (auto _ : state) {
    finger.tap(share);
    queue.advance(ui::ViewController::kTransitionDuration);
    benchmark::DoNotOptimize(renderer.render(window, 2).data());
    state.PauseTiming();
    if (!screen.presentedViewController()) {
      state.SkipWithError("the share sheet did not come up");
      return;
    }
    screen.dismiss(false);
    queue.runUntilIdle();
    std::filesystem::remove_all(fixture.folder / "tmp");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShareButtonTapToSheetShown)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
