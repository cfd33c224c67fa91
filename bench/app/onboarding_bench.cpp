// Frame cost of the onboarding pages at scale 2, beside a black screen of the same size.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/App/vendrosk_app.h"
#include "app/Onboarding/new_onboarding_view.h"
#include "app/Onboarding/onb_style_selection_page.h"
#include "kits/analytics/analytics.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/temporary_folder.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A first launch showing the onboarding page of the benchmark's argument, half way through its
// reveal so that fades, the carousel and the pulses are all running.
struct OnboardingFixture {
  foundation::TemporaryFolder folder;
  foundation::paths::ScopedOverrides paths{{.home = folder / "home", .temporary = folder / "tmp"}};
  foundation::UserDefaults::ScopedStandard defaults{folder / "home"};
  analytics::ScopedRecorder analytics;
  std::unique_ptr<vendrosk::VendroskApp> app;

  explicit OnboardingFixture(int page) {
    auto& queue = foundation::MainQueue::main();
    queue.clear();
    queue.useVirtualClock(0);
    app = std::make_unique<vendrosk::VendroskApp>();
    app->launch();
    queue.runUntilIdle();
    for (int i = 0; i < page; ++i) {
      app->onboardingView()->advancePage();
      queue.advance(1);
    }
    queue.advance(1.5);  // the hero's first picture change is under way
  }
  ~OnboardingFixture() {
    app.reset();
    foundation::MainQueue::main().clear();
  }
};

// Reference: a black phone screen, the least any frame costs.
void BM_BlackScreenFrame(benchmark::State& state) {
  auto& queue = foundation::MainQueue::main();
  queue.clear();
  queue.useVirtualClock(0);
  auto window = std::make_shared<ui::Window>(ui::DisplayEnvironment::phone());
  window->setBackgroundColor(ui::Color::black());
  ui::Renderer renderer;
  for (auto _ : state) {
    queue.advance(kFrame);
    benchmark::DoNotOptimize(renderer.render(*window, 2).data());
  }
}
BENCHMARK(BM_BlackScreenFrame)->Unit(benchmark::kMillisecond);

// Each page (0 hero … 4 style selection) while its animations run: one frame every 1/60 s.
void BM_OnboardingPageFrame(benchmark::State& state) {
  OnboardingFixture fixture(static_cast<int>(state.range(0)));
  auto& queue = foundation::MainQueue::main();
  ui::Renderer renderer;
  for (auto _ : state) {
    queue.advance(kFrame);
    benchmark::DoNotOptimize(renderer.render(*fixture.app->window(), 2).data());
  }
}
BENCHMARK(BM_OnboardingPageFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Puts the onboarding back on page `from` without animation, then starts the animated change to
// the next page, which builds that page afresh.
void startPageChange(OnboardingFixture& fixture, int from) {
  fixture.app->onboardingView()->pageIndex.set(from);
  foundation::MainQueue::main().advance(1);
  fixture.app->onboardingView()->advancePage();
}

// The cross-fade from one page to the next (argument: the page left), both pages drawn in their
// fading layers: one frame every 1/60 s through the 0.45 s of the change, then the next change.
// The first frame of each change, which also prepares the new page's pictures and shadows, is
// drawn untimed here and measured on its own below.
void BM_OnboardingPageChangeFrame(benchmark::State& state) {
  OnboardingFixture fixture(static_cast<int>(state.range(0)));
  auto& queue = foundation::MainQueue::main();
  ui::Renderer renderer;
  const int from = static_cast<int>(state.range(0));
  double fading = 0;
  for (auto _ : state) {
    if (fading <= 0) {
      state.PauseTiming();
      startPageChange(fixture, from);
      queue.advance(kFrame);
      renderer.render(*fixture.app->window(), 2);
      fading = vendrosk::NewOnboardingView::kAdvanceDuration - kFrame;
      state.ResumeTiming();
    }
    queue.advance(kFrame);
    fading -= kFrame;
    benchmark::DoNotOptimize(renderer.render(*fixture.app->window(), 2).data());
  }
}
BENCHMARK(BM_OnboardingPageChangeFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The first frame of a page change alone (argument: the page left): the new page is drawn for
// the first time, with its one-off preparations.
void BM_OnboardingPageChangeFirstFrame(benchmark::State& state) {
  OnboardingFixture fixture(static_cast<int>(state.range(0)));
  auto& queue = foundation::MainQueue::main();
  ui::Renderer renderer;
  const int from = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    startPageChange(fixture, from);
    state.ResumeTiming();
    queue.advance(kFrame);
    benchmark::DoNotOptimize(renderer.render(*fixture.app->window(), 2).data());
  }
}
BENCHMARK(BM_OnboardingPageChangeFirstFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A frame of a page (first argument) that also does one step of building the next page ahead
// (second argument): step 0 builds and lays it out, each later one paints one of its shadow
// pictures (the style page's five cards cost alike; the screenshot's outer shadow, step 2 of
// page 1, is the largest). The frames before are drawn untimed.
void BM_OnboardingPreparingFrame(benchmark::State& state) {
  OnboardingFixture fixture(static_cast<int>(state.range(0)));
  auto& queue = foundation::MainQueue::main();
  ui::Renderer renderer;
  const int page = static_cast<int>(state.range(0)), step = static_cast<int>(state.range(1));
  auto& flow = *fixture.app->onboardingView();
  for (auto _ : state) {
    state.PauseTiming();
    // The page arrives afresh (an equal index would change nothing).
    flow.pageIndex.set(page + 1);
    flow.pageIndex.set(page);
    renderer.render(*fixture.app->window(), 2);
    queue.advance(vendrosk::NewOnboardingView::kPreparationDelay - kFrame / 2);
    renderer.render(*fixture.app->window(), 2);
    for (int i = 0; i < step; ++i) {
      queue.advance(kFrame);
      renderer.render(*fixture.app->window(), 2);
    }
    state.ResumeTiming();
    queue.advance(kFrame);
    benchmark::DoNotOptimize(renderer.render(*fixture.app->window(), 2).data());
    if (!flow.preparedPage()) state.SkipWithError("the next page was not built ahead");
  }
}
BENCHMARK(BM_OnboardingPreparingFrame)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// The style pager under a finger: every frame moves the cards, so each one's scroll transition
// (scale and opacity) changes and the whole pager is drawn afresh.
void BM_OnboardingPagerSwipeFrame(benchmark::State& state) {
  OnboardingFixture fixture(4);
  auto& queue = foundation::MainQueue::main();
  auto page =
      std::dynamic_pointer_cast<vendrosk::OnbStyleSelectionPage>(fixture.app->onboardingView()->page());
  ui::Renderer renderer;
  renderer.render(*fixture.app->window(), 2);
  auto& pager = *page->scrollPager();
  const double end = pager.maximumContentOffset().x;
  double x = 0, step = 7;
  for (auto _ : state) {
    x += step;
    if (x <= 0 || x >= end) step = -step;
    pager.setContentOffset({x, 0});
    queue.advance(kFrame);
    benchmark::DoNotOptimize(renderer.render(*fixture.app->window(), 2).data());
  }
}
BENCHMARK(BM_OnboardingPagerSwipeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
