// Frame cost of the car screen, alone and beside the phone while both guide. The phone's own
// panning frame is measured in the same run as the reference.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/App/settings_keys.h"
#include "app/App/vendrosk_app.h"
#include "app/CarPlay/carplay_scene_delegate.h"
#include "app/MapScreen/advanced_view_controller_test_api.h"
#include "kits/analytics/analytics.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/temporary_folder.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/renderer.h"

namespace {

constexpr location::Coordinate kPort{43.73493, 7.42094};
constexpr location::Coordinate kCasino{43.73936, 7.42765};

// The map screen with a car connected; `navigating` starts guidance to the casino from the car.
struct CarFixture {
  foundation::TemporaryFolder folder;
  foundation::paths::ScopedOverrides paths{{.home = folder / "home", .temporary = folder / "tmp"}};
  foundation::UserDefaults::ScopedStandard defaults{folder / "home"};
  analytics::ScopedRecorder analytics;
  std::unique_ptr<vendrosk::VendroskApp> app;
  vendrosk::CarPlaySceneDelegate sceneDelegate;
  carplay::TemplateApplicationScene scene;
  std::shared_ptr<carplay::CarWindow> car = std::make_shared<carplay::CarWindow>();
  std::shared_ptr<carplay::InterfaceController> interfaceController =
      std::make_shared<carplay::InterfaceController>(car);

  explicit CarFixture(bool navigating) {
    auto& queue = foundation::MainQueue::main();
    queue.clear();
    queue.useVirtualClock(0);
    defaults.defaults().set(vendrosk::settings_key::kHasCompletedOnboarding, true);
    app = std::make_unique<vendrosk::VendroskApp>();
    app->launch();
    queue.advance(vendrosk::VendroskApp::kSplashSeconds);
    queue.runUntilIdle();
    push(kPort);
    queue.advance(1.5);
    sceneDelegate.didConnect(scene, interfaceController, car);
    queue.runUntilIdle();
    if (!navigating) return;
    vendrosk::AdvancedViewControllerTestApi(*app->mapScreen())
        .requestRoute(kCasino.latitude, kCasino.longitude);
    queue.runUntilIdle();
    const auto& manager = app->delegate()->carPlayManager();
    manager->startedTrip(*manager->mapTemplate(), *manager->mapTemplate()->previewedTrip(), 0);
    queue.runUntilIdle();
    queue.advance(1.5);
    queue.runUntilIdle();
  }
  ~CarFixture() {
    sceneDelegate.didDisconnect(scene, interfaceController, car);
    app.reset();
    foundation::MainQueue::main().clear();
  }

  static void push(location::Coordinate coordinate) {
    location::Location fix(coordinate);
    fix.horizontalAccuracy = 5;
    fix.speed = 10;
    fix.timestamp = foundation::MainQueue::main().now();
    vendrosk::AppDelegate::navigationProvider()->pushLocation(fix);
  }

  // The next fix along the main route, a few metres on, and a tenth of a second later.
  void driveOn(int step) {
    const auto& routes = app->mapScreen()->navigationRoutes();
    if (!routes) return;
    push(routes->mainRoute()->pointAt(2.0 * (step % 300)));
    foundation::MainQueue::main().advance(0.1);
  }
};

// Reference: the phone's frame while its camera pans (the map drawn afresh every time).
void BM_Reference_PhoneFrameWhilePanning(benchmark::State& state) {
  CarFixture fixture(false);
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
BENCHMARK(BM_Reference_PhoneFrameWhilePanning)->Unit(benchmark::kMillisecond);

// One car frame at scale 2 while its map follows the driver (drawn afresh every time).
void BM_CarFrameFollowingTheDriver(benchmark::State& state) {
  CarFixture fixture(false);
  ui::Renderer renderer;
  auto& map = fixture.app->delegate()
                  ->carPlayManager()
                  ->carPlayMapViewController()
                  ->navigationMapView()
                  ->mapView()
                  ->map();
  double step = 0;
  for (auto _ : state) {
    step += 1;
    map.setCamera(
        {location::Coordinate{43.7347 + 0.00002 * step, 7.4206}, std::nullopt, std::nullopt, std::nullopt});
    benchmark::DoNotOptimize(renderer.render(*fixture.car, 2).data());
  }
}
BENCHMARK(BM_CarFrameFollowingTheDriver)->Unit(benchmark::kMillisecond);

// The phone's and the car's frames together while both guide along the same route.
void BM_PhoneAndCarFramesWhileNavigating(benchmark::State& state) {
  CarFixture fixture(true);
  if (!fixture.app->delegate()->carPlayManager()->carPlayNavigationViewController() ||
      !fixture.app->mapScreen()->activeNavigationViewController()) {
    state.SkipWithError("guidance did not start on both screens");
    return;
  }
  ui::Renderer phone, car;
  int step = 0;
  for (auto _ : state) {
    fixture.driveOn(++step);
    benchmark::DoNotOptimize(phone.render(*fixture.app->window(), 2).data());
    benchmark::DoNotOptimize(car.render(*fixture.car, 2).data());
  }
}
BENCHMARK(BM_PhoneAndCarFramesWhileNavigating)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
