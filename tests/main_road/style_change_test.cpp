// Choosing a style in the picker, as the user does it: the stored choice, the event, the map's
// new design, the re-dressed controls, puck and cursor, 3D buildings, a previewed route in the
// new colours and the car screen's looks; the same style again; a design that fails to load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/Styles/themed_styles.h"
#include "main_road_fixture.h"
#include "platform/foundation/bundle.h"
#include "platform/render/pixel_buffer.h"
#include "platform/ui/renderer.h"

namespace vendrosk::testing {
namespace {

using Kind = testsupport::CarPlayRequest::Kind;

bool near(ui::Color a, ui::Color b, double tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

// The drawn route line (not its casing) of the main route.
const mapkit::LineLayer* mainRouteLine(const mapkit::Style& style) {
  for (const auto& layer : style.runtimeLayers()) {
    const auto* line = std::get_if<mapkit::LineLayer>(&layer);
    if (line && line->id.find("main") != std::string::npos && line->id.find("casing") == std::string::npos)
      return line;
  }
  return nullptr;
}

class StyleChangeTest : public MainRoadTest {
 protected:
  ui::PixelBuffer mapPixels() { return ui::renderToPixels(*screen().navigationMapView(), 1); }
  // Share of the map's pixels in the design's ground colour.
  double groundShare(const ui::PixelBuffer& pixels) {
    const ui::Color ground =
        map().style().sheet().layers.front().color("background-color", 17, ui::Color::clear());
    int hits = 0, all = 0;
    for (int y = 0; y < pixels.height(); y += 3)
      for (int x = 0; x < pixels.width(); x += 3, ++all) hits += near(pixels.pixel(x, y), ground, 0.02);
    return static_cast<double>(hits) / all;
  }
};

TEST_F(StyleChangeTest, ChoosingACardSwitchesTheMapTheControlsAndTheCar) {
  auto& screen = mapWithFixAt("palace");
  AdvancedViewControllerTestApi inside(screen);
  const MapStyle& western = allStyles()[0];
  const MapStyle& nightCity = allStyles()[3];  // square corners, 3D buildings, big cursor
  const ui::PixelBuffer before = mapPixels();

  choose(3);
  EXPECT_EQ(screen.currentStyleURL(), nightCity.url);
  EXPECT_EQ(env.defaults().string(settings_key::kSelectedMapStyle), nightCity.url);
  const auto events = env.analytics.events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].name, "style_picker_opened");
  EXPECT_EQ(events.back().name, "map_style_changed");
  EXPECT_EQ(events.back().parameters,
            (analytics::Parameters{{"previous_style", western.url}, {"new_style", nightCity.url}}));

  // The pill, the controls, the cursor and the puck wear the new theme at once.
  const StyleTheme& theme = nightCity.theme;
  EXPECT_EQ(inside.stylePillView()->nameLabel->text(), "Night City");
  EXPECT_TRUE(inside.stylePillView()->thumbnail->image());
  EXPECT_TRUE(inside.stylePillView()->thumbnailPlaceholderLabel->isHidden());
  EXPECT_EQ(inside.stylePillView()->backgroundColor(), theme.uiBackgroundColor);
  for (const auto& button : {inside.locationButton(), inside.shareButton(), inside.waypointButton()}) {
    EXPECT_EQ(button->backgroundColor(), theme.uiBackgroundColor);
    EXPECT_EQ(button->tintColor(), theme.uiAccentColor);
    EXPECT_EQ(button->layer().borderColor(), theme.uiBorderColor);
  }
  EXPECT_EQ(inside.startButton()->backgroundColor(), theme.uiAccentColor);
  EXPECT_EQ(inside.searchBarContainer()->backgroundColor(), theme.uiBackgroundColor);
  EXPECT_DOUBLE_EQ(inside.cursorWidthConstraint()->constant(), 336);
  const auto& puck = screen.navigationMapView()->puckType();
  ASSERT_TRUE(puck);
  EXPECT_DOUBLE_EQ(puck->scale, theme.puckScale);

  // The car screen gets a day and a night look in the new style.
  ASSERT_EQ(carPlayKinds(), (std::vector<Kind>{Kind::setStyles}));
  const auto& looks = carPlay().styles();
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<ThemedDayStyle>(looks[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<ThemedNightStyle>(looks[1]));
  for (const auto& look : looks) EXPECT_EQ(look->mapStyleURL(), nightCity.url);

  // The picker leaves; the new design is drawn, with its buildings raised; corners go square.
  settle();
  EXPECT_FALSE(screen.presentedViewController());
  EXPECT_EQ(map().style().uri(), nightCity.url);
  EXPECT_TRUE(map().style().shows3DObjects());
  EXPECT_DOUBLE_EQ(inside.stylePillView()->layer().cornerRadius(), 4);
  EXPECT_DOUBLE_EQ(inside.locationButton()->layer().cornerRadius(), 4);
  EXPECT_DOUBLE_EQ(inside.searchBarContainer()->layer().cornerRadius(), 2);
  const ui::PixelBuffer after = mapPixels();
  EXPECT_GT(groundShare(after), 0.05);
  int changed = 0, all = 0;
  for (int y = 0; y < after.height(); y += 4)
    for (int x = 0; x < after.width(); x += 4, ++all)
      changed += !near(before.pixel(x, y), after.pixel(x, y), 0.05);
  EXPECT_GT(changed, all / 2);

  // Back to Western: its design has no raised buildings, and the property is not set at all.
  choose(0);
  settle();
  EXPECT_EQ(map().style().uri(), western.url);
  EXPECT_FALSE(map().style().shows3DObjects());
  EXPECT_NE(map().style().styleImportConfigProperty("basemap", "show3dObjects"), mapkit::Json(true));
  EXPECT_DOUBLE_EQ(inside.stylePillView()->layer().cornerRadius(), 12);
  EXPECT_DOUBLE_EQ(inside.locationButton()->layer().cornerRadius(), 25);
  EXPECT_DOUBLE_EQ(inside.cursorWidthConstraint()->constant(), 200);
  EXPECT_EQ(windowFrame(*inside.centerCursorView()).size, (ui::Size{200, 200}));
  EXPECT_DOUBLE_EQ(screen.navigationMapView()->puckType()->scale, western.theme.puckScale);
  for (const auto& look : carPlay().styles()) EXPECT_EQ(look->mapStyleURL(), western.url);
}

TEST_F(StyleChangeTest, APreviewedRouteIsDrawnAgainInTheNewThemesColours) {
  auto& screen = mapWithFixAt("stadium");
  requestAndWait(kPlaces.at("casino"));
  ASSERT_TRUE(screen.navigationRoutes());
  const auto camera = map().cameraState();
  const MapStyle& stranger = allStyles()[4];

  choose(4);
  settle();
  const auto* line = mainRouteLine(map().style());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->lineColor, stranger.theme.routeColor);
  EXPECT_EQ(line->lineDasharray, stranger.theme.routeDashPattern);
  EXPECT_EQ(map().cameraState(), camera);
  EXPECT_EQ(screen.navigationMapView()->routes(), screen.navigationRoutes());
}

TEST_F(StyleChangeTest, TheStyleInUseChosenAgainRunsTheWholeChangeAgain) {
  auto& screen = mapWithFixAt("stadium");
  requestAndWait(kPlaces.at("casino"));
  const std::string url = allStyles()[0].url;
  const auto writesBefore = env.defaultsWrites->keys().size();

  choose(0);
  // The design reloads: the route layers are gone until the queued redraw.
  EXPECT_EQ(map().requestedStyleURI(), url);
  const auto names = env.analytics.names();
  EXPECT_EQ(names.back(), "map_style_changed");
  EXPECT_EQ(env.analytics.events().back().parameters,
            (analytics::Parameters{{"previous_style", url}, {"new_style", url}}));
  const auto writes = env.defaultsWrites->keys();
  ASSERT_EQ(writes.size(), writesBefore + 1);
  EXPECT_EQ(writes.back(), settings_key::kSelectedMapStyle);
  EXPECT_EQ(carPlayKinds().back(), Kind::setStyles);

  settle();
  EXPECT_EQ(map().style().uri(), url);
  const auto* line = mainRouteLine(map().style());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->lineColor, allStyles()[0].theme.routeColor);
  EXPECT_FALSE(screen.presentedViewController());
}

TEST_F(StyleChangeTest, ADesignThatFailsToLoadKeepsTheStyleInUseAndTheMapUsable) {
  auto& screen = mapWithFixAt("port");
  AdvancedViewControllerTestApi inside(screen);
  const MapStyle& western = allStyles()[0];
  const std::string missing = "mapbox://styles/morvena/withdrawndesign";

  auto& picker = openPicker();
  picker.onSelect(missing);
  // Chosen, stored and reported like any choice until the load answers.
  EXPECT_EQ(env.analytics.events().back().parameters,
            (analytics::Parameters{{"previous_style", western.url}, {"new_style", missing}}));
  settle();

  EXPECT_EQ(map().style().uri(), western.url);
  EXPECT_EQ(screen.currentStyleURL(), western.url);
  EXPECT_EQ(env.defaults().string(settings_key::kSelectedMapStyle), western.url);
  EXPECT_EQ(inside.stylePillView()->nameLabel->text(), "Western");
  EXPECT_EQ(inside.locationButton()->backgroundColor(), western.theme.uiBackgroundColor);
  for (const auto& look : carPlay().styles()) EXPECT_EQ(look->mapStyleURL(), western.url);
  const auto lines = env.logs.standardOutput();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find("Map style could not be loaded") != std::string::npos &&
           line.find(western.url) != std::string::npos;
  }));

  // Still a working map: it draws its design, and a long press on a place asks for a route there.
  EXPECT_GT(groundShare(mapPixels()), 0.05);
  const auto requests = routeRequests->requests().size();
  longPressOn(kPlaces.at("casino"));
  EXPECT_EQ(routeRequests->requests().size(), requests + 1);
  // And the picker works again.
  choose(2);
  settle();
  EXPECT_EQ(map().style().uri(), allStyles()[2].url);
  EXPECT_EQ(screen.currentStyleURL(), allStyles()[2].url);
}

// The bundled resources as shipped, but for the named designs, which are damaged.
class DamagedDesigns {
 public:
  DamagedDesigns(const std::filesystem::path& root, const std::vector<std::string>& urls) {
    namespace fs = std::filesystem;
    const fs::path shipped = foundation::Bundle::main().resourceRoot();
    fs::create_directories(root / "styles");
    for (const auto& entry : fs::directory_iterator(shipped))
      if (entry.path().filename() != "styles")
        fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "styles")) {
      const bool damaged = std::any_of(urls.begin(), urls.end(), [&](const std::string& url) {
        return url.substr(url.rfind('/') + 1) + ".json" == entry.path().filename().string();
      });
      if (damaged) {
        std::ofstream(root / "styles" / entry.path().filename()) << R"({"version": 8, "layers": [)";
      } else {
        fs::create_symlink(entry.path(), root / "styles" / entry.path().filename());
      }
    }
    ::setenv("VENDROSK_RESOURCES", root.c_str(), 1);
  }
  ~DamagedDesigns() { ::unsetenv("VENDROSK_RESOURCES"); }
  DamagedDesigns(const DamagedDesigns&) = delete;
  DamagedDesigns& operator=(const DamagedDesigns&) = delete;
};

// A stored or default design that does not load at launch is named in one line, and the map
// shows the first catalogue design that loads, with everything in step with it.
TEST_F(StyleChangeTest, ADesignThatFailsToLoadAtLaunchFallsBackToOneThatLoads) {
  struct Case {
    const char* label;
    std::optional<std::size_t> stored;
    std::vector<std::size_t> damaged;
    std::size_t shown;
  };
  const Case cases[] = {
      {"the stored design", 3, {3}, 0},
      {"the default design, nothing stored", std::nullopt, {0}, 1},
      {"the stored and the default design", 0, {0, 1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> urls;
    for (std::size_t index : c.damaged) urls.push_back(allStyles()[index].url);
    DamagedDesigns designs(env.root / ("resources-" + std::to_string(&c - cases)), urls);
    env.defaults().remove(settings_key::kSelectedMapStyle);
    env.logs.clear();
    auto& screen = mapWithFixAt("port", c.stored ? allStyles()[*c.stored].url : std::string());
    settle();
    const MapStyle& shown = allStyles()[c.shown];
    EXPECT_EQ(map().style().uri(), shown.url);
    EXPECT_EQ(screen.currentStyleURL(), shown.url);
    EXPECT_EQ(env.defaults().string(settings_key::kSelectedMapStyle), shown.url);
    EXPECT_EQ(AdvancedViewControllerTestApi(screen).stylePillView()->nameLabel->text(), shown.name);
    std::vector<std::string> said;
    for (const auto& line : env.logs.standardOutput())
      if (line.find("could not be loaded") != std::string::npos) said.push_back(line);
    ASSERT_EQ(said.size(), c.damaged.size());
    const MapStyle& first = allStyles()[c.stored.value_or(0)];
    EXPECT_EQ(
        said[0].rfind(
            "Map style " + first.name + " could not be loaded (style '" + first.url + "' is malformed: ", 0),
        0u)
        << said[0];
    EXPECT_NE(said.back().find("; showing " + shown.name + " instead"), std::string::npos) << said.back();
    EXPECT_GT(groundShare(mapPixels()), 0.05) << "the map draws its design";
    app.reset();
    queue().clear();
  }
}

TEST_F(StyleChangeTest, AChangeOvertakenByALaterOneIsNotTakenBack) {
  auto& screen = mapWithFixAt("port");
  auto& picker = openPicker();
  // Two choices before the first design has loaded: the first load is cut short.
  picker.onSelect(allStyles()[1].url);
  picker.onSelect(allStyles()[5].url);
  settle();
  EXPECT_EQ(map().style().uri(), allStyles()[5].url);
  EXPECT_EQ(screen.currentStyleURL(), allStyles()[5].url);
  EXPECT_EQ(env.defaults().string(settings_key::kSelectedMapStyle), allStyles()[5].url);
}

}  // namespace
}  // namespace vendrosk::testing
