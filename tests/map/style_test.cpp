/*
 * Tests loading style designs into a map view: each load finishes later on the main queue, calls
 * its completion exactly once, and either installs the new style with no error or reports an error
 * and keeps the previous style. Completion counts calls and keeps the last error, so a test can
 * check it both before and after running the main queue. Further tests cover the URI validity
 * rule, a later load replacing an earlier one, runtime images, sources and layers dropped on a
 * style change while annotation managers stay, and an import setting that turns on 3D objects.
 */
#include <filesystem>
#include <fstream>

#include "kits/map/style_url.h"
#include "map_test_support.h"

using maptest::MapTest;

namespace {
// kStyleIds[i] pairs with kStyleNames[i]; URIs are built by appending an id to a fixed styles
// prefix.
const char* kStyleIds[] = {
    "cmoz0wn5h002e01s77lge5s51", "cmoyza2np000x01s64wrx88mf", "cmoz0wenk000z01s661f90v8a",
    "cmoz0wan1000w01sh4q313buc", "cmdnoyuph001q01r5fvfebx23", "cmdnoxy4x001p01r54ppxcjro",
    "cmdnoyyhe00b001s86mut85ln", "cmdnp1eki007b01qs50b87e85", "cmdu4tllo00l301s8d7r5g09n"};
const char* kStyleNames[] = {"Western",    "San Andreas",   "Los Angeles",
                             "Night City", "Stranger Maps", "Spider In New York",
                             "8-bit",      "Treasure",      "Cyber Terminal"};

struct Completion {
  int calls = 0;
  std::optional<std::string> error;
  // The handler captures this, so each Completion must outlive the main-queue run that calls it;
  // every test keeps it in scope until runUntilIdle returns.
  mapkit::Map::StyleCompletion handler() {
    return [this](std::optional<std::string> e) {
      ++calls;
      error = std::move(e);
    };
  }
};
}  // namespace

class StyleLoadTest : public MapTest {};

TEST_F(StyleLoadTest, EveryCatalogueDesignLoadsLaterOnTheMainQueue) {
  auto view = std::make_shared<mapkit::MapView>(ui::Rect::make(0, 0, 200, 200));
  view->map().setCamera({maptest::kCasinoSquare, 16, 0, 0});
  ui::Color previousBackground = ui::Color::clear();
  // previousBackground starts clear, so the first design must already differ from a transparent
  // pixel.
  for (std::size_t i = 0; i < std::size(kStyleIds); ++i) {
    const std::string uri = std::string("mapbox://styles/morvena/") + kStyleIds[i];
    Completion done;
    view->map().loadStyle(uri, done.handler());
    EXPECT_EQ(done.calls, 0) << "the completion never runs inside the call";
    // Loading happens only while the main queue runs; after this, the completion must have been
    // called exactly once.
    foundation::MainQueue::main().runUntilIdle();
    ASSERT_EQ(done.calls, 1) << uri;
    EXPECT_FALSE(done.error) << *done.error;
    EXPECT_EQ(view->map().style().uri(), uri);
    EXPECT_EQ(view->map().style().sheet().name, kStyleNames[i]);
    // Each design has its own ground colour in a corner of the map.
    const ui::Color corner = render(*view).pixel(2, 198);
    EXPECT_FALSE(near(corner, previousBackground, 0.01)) << kStyleNames[i];
    previousBackground = corner;
  }
}

TEST_F(StyleLoadTest, BadAddressesCompleteWithAnErrorAndKeepTheMapUsable) {
  auto view = makeMapView();
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("vendrosk-style-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Truncated JSON: the layer object and array are never closed.
  std::ofstream(dir / "broken.json") << "{ \"layers\": [ { \"id\": \"x\", \"type\": \"fill\" ";
  std::ofstream(dir / "unknown-type.json") << R"({"layers": [{"id": "x", "type": "hologram"}]})";
  std::ofstream(dir / "bad-filter.json")
      << R"({"layers": [{"id": "x", "type": "fill", "source-layer": "water", "filter": ["frobnicate", 1]}]})";
  // Covers an unknown id, an empty id, a plain web URL, text that is not a URI, an empty string, a
  // missing file, and files that fail parsing, layer type or filter checks.
  const std::string bad[] = {
      "mapbox://styles/morvena/doesnotexist",
      "mapbox://styles/morvena/",
      "https://example.com/style.json",
      "not a url",
      "",
      "file://" + (dir / "missing.json").string(),
      "file://" + (dir / "broken.json").string(),
      "file://" + (dir / "unknown-type.json").string(),
      "file://" + (dir / "bad-filter.json").string(),
  };
  // Reference pixel taken before the failed loads; it must be unchanged afterwards.
  const ui::Color before = render(*view).pixel(195, 422);
  for (const auto& uri : bad) {
    Completion done;
    view->map().loadStyle(uri, done.handler());
    EXPECT_EQ(done.calls, 0);
    foundation::MainQueue::main().runUntilIdle();
    ASSERT_EQ(done.calls, 1) << uri;
    EXPECT_TRUE(done.error) << uri;
    // The view starts on the Western design, and each failed load must leave it in place.
    EXPECT_EQ(view->map().style().uri(), maptest::kWesternURI) << uri;
  }
  EXPECT_TRUE(near(render(*view).pixel(195, 422), before, 0.01));
  // The camera must still respond after the failures; only zoom is set, and the other fields stay
  // as they were.
  view->map().setCamera({std::nullopt, 15, std::nullopt, std::nullopt});
  EXPECT_DOUBLE_EQ(view->map().cameraState().zoom, 15);

  // A good file loads by file URL.
  Completion good;
  // The Western design's JSON from the source tree, loaded by file URL to show that file loading
  // itself works.
  const std::string western =
      std::string(VENDROSK_SOURCE_DIR) + "/resources/styles/cmoz0wn5h002e01s77lge5s51.json";
  view->map().loadStyle("file://" + western, good.handler());
  foundation::MainQueue::main().runUntilIdle();
  EXPECT_EQ(good.calls, 1);
  EXPECT_FALSE(good.error);
  std::filesystem::remove_all(dir);
}

// Both loads are queued before the queue runs; the first completes with an error and only the
// second's design (Los Angeles, kStyleIds[2]) is installed.
TEST_F(StyleLoadTest, ALaterLoadSupersedesAnEarlierOne) {
  auto view = makeMapView();
  Completion first, second;
  view->map().loadStyle(std::string("mapbox://styles/morvena/") + kStyleIds[1], first.handler());
  view->map().loadStyle(std::string("mapbox://styles/morvena/") + kStyleIds[2], second.handler());
  foundation::MainQueue::main().runUntilIdle();
  EXPECT_EQ(first.calls, 1);
  EXPECT_TRUE(first.error);
  EXPECT_EQ(second.calls, 1);
  EXPECT_FALSE(second.error);
  EXPECT_EQ(view->map().style().sheet().name, "Los Angeles");
}

// A scheme must start with a letter and be followed by ':'; a space anywhere rejects the URI;
// "file:" accepts a bare path while "mapbox:" without "//" is rejected.
TEST(StyleURITest, ValidityRule) {
  struct Case {
    const char* uri;
    bool valid;
  };
  const Case cases[] = {
      {"mapbox://styles/morvena/cmoz0wn5h002e01s77lge5s51", true},
      {"file:///tmp/style.json", true},
      {"file:relative.json", true},
      {"https://example.com/s.json", true},
      {"mapbox:styles", false},
      {"://styles/x", false},
      {"styles/morvena/x", false},
      {"1abc://host/x", false},
      {"mapbox://styles/with space", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(mapkit::isValidStyleURI(c.uri), c.valid) << c.uri;
}

// Images, sources and layers added at runtime belong to the old style and are gone after a load,
// while the annotation manager and its annotations are the same objects as before.
TEST_F(StyleLoadTest, ANewStyleDropsRuntimeContentButAnnotationManagersSurvive) {
  auto view = makeMapView();
  auto& style = view->map().style();
  auto image = ui::Image::fromPixels(ui::PixelBuffer(4, 4), 1);
  ASSERT_TRUE(style.addImage("pin", image));
  ASSERT_TRUE(style.addSource("route", {}));
  ASSERT_TRUE(style.addLayer(mapkit::LineLayer{"route-line", "route"}));
  auto pins = view->annotations().makePointAnnotationManager();
  pins->setAnnotations({mapkit::PointAnnotation(maptest::kCasinoSquare)});

  // Loaded without a completion handler.
  view->map().loadStyle(std::string("mapbox://styles/morvena/") + kStyleIds[3]);
  foundation::MainQueue::main().runUntilIdle();
  const auto& fresh = view->map().style();
  EXPECT_FALSE(fresh.imageExists("pin"));
  EXPECT_FALSE(fresh.sourceExists("route"));
  EXPECT_FALSE(fresh.layerExists("route-line"));
  EXPECT_TRUE(fresh.runtimeLayers().empty());
  ASSERT_EQ(view->annotations().managers().size(), 1u);
  EXPECT_EQ(view->annotations().managers()[0], pins);
  EXPECT_EQ(pins->annotations().size(), 1u);
}

TEST_F(StyleLoadTest, ImportConfigurationTurnsOnExtrudedBuildings) {
  auto view = makeMapView(17);
  auto& style = view->map().style();
  // The basemap import starts with 3D objects off; an unknown import name is refused.
  EXPECT_EQ(style.styleImportConfigProperty("basemap", "show3dObjects"), mapkit::Json(false));
  EXPECT_FALSE(style.setStyleImportConfigProperty("nosuchimport", "show3dObjects", true));
  const ui::PixelBuffer flat = render(*view);
  ASSERT_TRUE(style.setStyleImportConfigProperty("basemap", "show3dObjects", true));
  EXPECT_TRUE(style.shows3DObjects());
  const ui::PixelBuffer raised = render(*view);
  int changed = 0;
  // Every fourth pixel in each direction is compared, and more than 500 of those samples must
  // change once buildings are raised.
  for (int y = 0; y < flat.height(); y += 4)
    for (int x = 0; x < flat.width(); x += 4) changed += !near(flat.pixel(x, y), raised.pixel(x, y), 0.01);
  EXPECT_GT(changed, 500) << "roofs and walls are drawn above the footprints";
}
