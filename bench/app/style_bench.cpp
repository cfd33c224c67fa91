// The style picker and the style change, timed as the user meets them on Monaco: from the tap on
// the pill to the first frame showing all nine cards, and from the tap on a card to the first
// frame of the new design. The map screen's own frames in bench_app are the reference.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/App/settings_keys.h"
#include "app/App/vendrosk_app.h"
#include "app/MapScreen/advanced_view_controller_test_api.h"
#include "app/MapScreen/fullscreen_style_picker_view.h"
#include "app/Styles/style_catalogue.h"
#include "kits/analytics/analytics.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/temporary_folder.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/declarative/hosting_controller.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/renderer.h"

namespace {

constexpr double kScale = 2;

// The map screen at the Monaco harbour, its first frame drawn.
struct PickerFixture {
  foundation::TemporaryFolder folder;
  foundation::paths::ScopedOverrides paths{{.home = folder / "home", .temporary = folder / "tmp"}};
  foundation::UserDefaults::ScopedStandard defaults{folder / "home"};
  analytics::ScopedRecorder analytics;
  std::unique_ptr<vendrosk::VendroskApp> app;
  std::unique_ptr<ui::TouchInjector> finger;
  ui::Renderer renderer;

  PickerFixture() {
    auto& queue = foundation::MainQueue::main();
    queue.clear();
    queue.useVirtualClock(0);
    defaults.defaults().set(vendrosk::settings_key::kHasCompletedOnboarding, true);
    app = std::make_unique<vendrosk::VendroskApp>();
    app->launch();
    queue.advance(vendrosk::VendroskApp::kSplashSeconds);
    location::Location fix(43.7347, 7.4206);
    fix.horizontalAccuracy = 5;
    vendrosk::AppDelegate::navigationProvider()->pushLocation(fix);
    queue.advance(1.5);
    finger = std::make_unique<ui::TouchInjector>(*app->window());
    renderer.render(*app->window(), kScale);
  }
  ~PickerFixture() {
    finger.reset();
    app.reset();
    foundation::MainQueue::main().clear();
  }

  vendrosk::AdvancedViewController& screen() { return *app->mapScreen(); }
  void tapPill() {
    const auto& pill = vendrosk::AdvancedViewControllerTestApi(screen()).stylePillView();
    finger->tap(pill->convertRectTo(pill->bounds(), nullptr).center());
  }
  std::shared_ptr<vendrosk::FullscreenStylePickerView> picker() {
    auto host =
        std::dynamic_pointer_cast<ui::declarative::HostingController>(screen().presentedViewController());
    return host ? std::dynamic_pointer_cast<vendrosk::FullscreenStylePickerView>(host->rootView()) : nullptr;
  }
  // Lets the picker's transition finish (virtual time).
  static void settle() { foundation::MainQueue::main().advance(1); }
};

// Tap on the pill → the picker built and presented → its cards revealed (virtual time) → one frame.
void BM_StylePickerOpenToFrameWithAllCards(benchmark::State& state) {
  PickerFixture fixture;
  for (auto _ : state) {
    fixture.tapPill();
    PickerFixture::settle();
    benchmark::DoNotOptimize(fixture.renderer.render(*fixture.app->window(), kScale).data());
    state.PauseTiming();
    const auto picker = fixture.picker();
    if (!picker || picker->visibleIndices.get().size() != vendrosk::allStyles().size()) {
      state.SkipWithError("the picker did not show every card");
      return;
    }
    fixture.screen().dismiss(false);
    PickerFixture::settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StylePickerOpenToFrameWithAllCards)->Unit(benchmark::kMillisecond);

// Tap on a card → the design loaded, the screen re-themed, the car restyled → the first frame of
// the new design. Goes round the six cards the phone shows without scrolling.
void BM_StyleChangeTapToFirstFrame(benchmark::State& state) {
  PickerFixture fixture;
  std::size_t next = 1;
  for (auto _ : state) {
    state.PauseTiming();
    fixture.tapPill();
    PickerFixture::settle();
    fixture.app->window()->layoutNow();
    const auto& card = *fixture.picker()->cards().at(next);
    const ui::Point centre = card.convertRectTo(card.bounds(), nullptr).center();
    const std::string url = card.style().url;
    next = (next + 1) % 6;
    state.ResumeTiming();

    fixture.finger->tap(centre);
    foundation::MainQueue::main().runUntilIdle();
    benchmark::DoNotOptimize(fixture.renderer.render(*fixture.app->window(), kScale).data());

    state.PauseTiming();
    if (fixture.screen().navigationMapView()->mapView()->map().style().uri() != url) {
      state.SkipWithError("the new design is not shown");
      return;
    }
    PickerFixture::settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StyleChangeTapToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
