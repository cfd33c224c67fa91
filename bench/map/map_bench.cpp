#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "kits/geo/osm/extract_reader.h"
#include "kits/map/map_view.h"
#include "platform/render/graphics_context.h"

namespace {

const char* kWesternStyle = "mapbox://styles/morvena/cmoz0wn5h002e01s77lge5s51";
const location::Coordinate kCentralMonaco{43.7384, 7.4246};

std::string monacoPath() {
  return std::string(VENDROSK_SOURCE_DIR) + "/data/regions/monaco.osm.pbf";
}

// Resident memory of this process in MiB, from /proc.
double residentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void BM_RegionLoad(benchmark::State& state) {
  const double before = residentMiB();
  std::shared_ptr<const geo::Region> kept;
  for (auto _ : state) {
    auto result = geo::readExtract(monacoPath());
    if (!result) state.SkipWithError(result.error.c_str());
    kept = result.region;
  }
  state.counters["rss_MiB"] = residentMiB();
  state.counters["rss_growth_MiB"] = residentMiB() - before;
}
BENCHMARK(BM_RegionLoad)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A phone-sized map view (390 x 844 points) on central Monaco with a themed route, a few pins
// and the puck, drawn at scale 2 into a reused buffer.
struct Scene {
  std::shared_ptr<mapkit::MapView> view;
  ui::PixelBuffer pixels{780, 1688};

  explicit Scene(double zoom) {
    foundation::MainQueue::main().useVirtualClock();
    view = std::make_shared<mapkit::MapView>(ui::Rect::make(0, 0, 390, 844));
    auto& map = view->map();
    map.loadStyle(kWesternStyle);
    foundation::MainQueue::main().runUntilIdle();
    map.setCamera({kCentralMonaco, zoom, 0, 0});
    auto& style = map.style();
    mapkit::LineString route;
    for (int i = 0; i <= 40; ++i) route.push_back({43.7330 + i * 0.0003, 7.4180 + i * 0.0004});
    (void)style.addSource("route", {{mapkit::Feature{"r", route, mapkit::Json::object()}}});
    mapkit::LineLayer casing{"route-casing", "route"};
    casing.lineColor = ui::Color::rgba(0.3, 0.2, 0.1);
    casing.lineWidth = 12;
    casing.lineCap = ui::LineCap::round;
    casing.lineJoin = ui::LineJoin::round;
    mapkit::LineLayer line{"route-line", "route"};
    line.lineColor = ui::Color::rgba(0.8, 0.3, 0.1);
    line.lineWidth = 8;
    line.lineDasharray = std::vector<double>{2, 1};
    (void)style.addLayer(casing);
    (void)style.addLayer(line);
    auto pins = view->annotations().makePointAnnotationManager();
    pins->setIconAllowOverlap(true);
    view->location().setPuckType(mapkit::Puck2DConfiguration::makeDefault());
    view->location().updateLocation(location::Location(kCentralMonaco));
  }

  void draw() {
    pixels.clear();
    ui::GraphicsContext context(pixels, 2);
    view->drawContent(context, view->bounds());
  }
};

void BM_FullFrame(benchmark::State& state) {
  Scene scene(static_cast<double>(state.range(0)));
  // The first frame after set-up also builds what every later one reuses (the region's tiles,
  // glyphs): drawn before the timing, so even a single timed iteration is a steady frame.
  scene.draw();
  double nudge = 0;
  for (auto _ : state) {
    // A new camera every frame: the design is drawn afresh.
    nudge += 1e-6;
    scene.view->map().setCamera(
        {location::Coordinate{kCentralMonaco.latitude, kCentralMonaco.longitude + nudge}, {}, {}, {}});
    scene.draw();
  }
  state.counters["base_renders"] = static_cast<double>(scene.view->baseMapRenderCount());
}
BENCHMARK(BM_FullFrame)
    ->Arg(15)
    ->Arg(17)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_OverlayFrame(benchmark::State& state) {
  Scene scene(16);
  scene.draw();
  int step = 0;
  for (auto _ : state) {
    // Only the puck moves: the cached design is reused.
    ++step;
    scene.view->location().updateLocation(
        location::Location(kCentralMonaco.latitude + step * 1e-6, kCentralMonaco.longitude));
    scene.draw();
  }
  state.counters["base_renders"] = static_cast<double>(scene.view->baseMapRenderCount());
}
BENCHMARK(BM_OverlayFrame)->Unit(benchmark::kMillisecond);

void BM_ScreenToCoordinateRoundTrip(benchmark::State& state) {
  mapkit::Map map(nullptr, {390, 844});
  map.setCamera({kCentralMonaco, 17, 30, 45});
  double x = 0;
  for (auto _ : state) {
    x = x > 390 ? 0 : x + 1.7;
    const location::Coordinate c = map.coordinate({x, 500});
    benchmark::DoNotOptimize(map.point(c));
  }
}
BENCHMARK(BM_ScreenToCoordinateRoundTrip);

}  // namespace

BENCHMARK_MAIN();
