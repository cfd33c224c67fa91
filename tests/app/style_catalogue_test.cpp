/*
 * Checks the catalogue of nine map styles field by field against tables of expected values, then
 * checks how the selected style is read back from the stored defaults, how a style is looked up by
 * its address, and how fresh builds differ from the shared catalogue. Each table row is matched to
 * the catalogue by index, so a table's row order must follow the catalogue's order. The selection
 * test writes to the fixture's defaults store and reads back through selectedStyleTheme and
 * selectedStyleURL. The last test calls allStyles from several threads and requires every call to
 * return one and the same vector.
 */
#include "app/Styles/style_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "app/App/settings_keys.h"
#include "app_environment.h"

namespace vendrosk {
namespace {

using ui::Color;

class StyleCatalogueTest : public ::testing::Test {
 protected:
  // Gives each test its own defaults store; the selection test relies on it starting with nothing
  // stored under kSelectedMapStyle.
  testing::AppEnvironment env;
};

TEST_F(StyleCatalogueTest, NineStylesInOrderWithTheirAddressesArtworkFontsAndCorners) {
  // One expected row per style; rows[i] is compared with styles[i].
  struct Row {
    const char* name;
    const char* styleId;
    const char* asset;
    bool threeD;
    bool dashed;
    const char* font;
    ThemeCornerStyle corners;
  };
  using enum ThemeCornerStyle;
  // Order is the catalogue order; dashed only says whether routeDashPattern holds a value, the
  // patterns themselves are checked in the next test.
  const Row rows[] = {
      {"Western", "cmoz0wn5h002e01s77lge5s51", "western", false, true, "AmericanTypewriter-Bold", rounded},
      {"San Andreas", "cmoyza2np000x01s64wrx88mf", "gtasa", false, false, "Impact", rounded},
      {"Los Angeles", "cmoz0wenk000z01s661f90v8a", "gtav", false, false, "Impact", rounded},
      {"Night City", "cmoz0wan1000w01sh4q313buc", "cyberpunk", true, false, "Menlo-Bold", square},
      {"Stranger Maps", "cmdnoyuph001q01r5fvfebx23", "stranger", false, true, "Georgia-Bold", rounded},
      {"Spider In New York", "cmdnoxy4x001p01r54ppxcjro", "spider", false, false,
       "HelveticaNeue-CondensedBold", rounded},
      {"8-bit", "cmdnoyyhe00b001s86mut85ln", "8bit", false, true, "Menlo-Bold", square},
      {"Treasure", "cmdnp1eki007b01qs50b87e85", "treasure", false, true, "AmericanTypewriter-Bold", rounded},
      {"Cyber Terminal", "cmdu4tllo00l301s8d7r5g09n", "terminal", false, true, "Menlo-Bold", square},
  };
  const auto& styles = allStyles();
  ASSERT_EQ(styles.size(), 9u);
  // Bounded by the catalogue size, which the ASSERT above pins to the nine rows, so rows[i] stays
  // in range.
  for (std::size_t i = 0; i < styles.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(styles[i].name, rows[i].name);
    // Every address is the same fixed prefix followed by the row's style id.
    EXPECT_EQ(styles[i].url, std::string("mapbox://styles/morvena/") + rows[i].styleId);
    EXPECT_EQ(styles[i].assetName, rows[i].asset);
    EXPECT_EQ(styles[i].shows3DBuildings, rows[i].threeD);
    EXPECT_EQ(styles[i].theme.routeDashPattern.has_value(), rows[i].dashed);
    EXPECT_EQ(styles[i].theme.uiFontName, rows[i].font);
    EXPECT_EQ(styles[i].theme.uiCornerStyle, rows[i].corners);
  }
}

TEST_F(StyleCatalogueTest, RouteAndMarkerValuesOfEveryStyle) {
  struct Row {
    Color route;
    double width, opacity;
    Color casing;
    double casingWidth;
    const char* puck;
    double puckScale;
    const char* waypoint;
    double waypointSize;
    const char* cursor;
    double cursorSize;
  };
  // Colours are red, green, blue, alpha with each component from 0 to 1.
  const Row rows[] = {
      {{0.78, 0.12, 0.10, 1},
       8,
       0.95,
       {0.30, 0.05, 0.04, 0.90},
       10,
       "puck",
       3.0,
       "rdr2",
       1.2,
       "cursor-rdr2",
       200},
      {{1, 0.55, 0.10, 1},
       7,
       0.95,
       {0.06, 0.18, 0.06, 0.95},
       9.5,
       "gtasan_puck",
       0.5,
       "general_waypoint",
       0.6,
       "cursor-gtav",
       336},
      {{0.30, 0.85, 1, 1},
       7,
       0.95,
       {0.04, 0.04, 0.06, 0.95},
       9.5,
       "gtav_puck",
       0.9,
       "general_waypoint",
       0.6,
       "cursor-gtav",
       336},
      {{1, 0.92, 0.10, 1},
       7,
       1.0,
       {1, 0.05, 0.55, 0.85},
       9.5,
       "cyber_puck",
       0.06,
       "general_waypoint",
       0.6,
       "cursor-gtav",
       336},
      {{0.92, 0.10, 0.10, 1},
       7,
       0.95,
       {0.04, 0.02, 0.06, 0.95},
       9.5,
       "gtasan_puck",
       0.5,
       "general_waypoint",
       0.6,
       "cursor-gtav",
       336},
      {{0.92, 0.15, 0.20, 1},
       7,
       0.95,
       {0.04, 0.07, 0.22, 0.85},
       10,
       "gtasan_puck",
       0.5,
       "general_waypoint",
       0.6,
       "cursor-gtav",
       336},
      {{1, 0.15, 0.15, 1},
       8,
       1.0,
       {0.02, 0.02, 0.04, 1},
       11,
       "gtasan_puck",
       0.5,
       "general_waypoint",
       0.6,
       "cursor-gtav",
       336},
      {{0.70, 0.10, 0.05, 1},
       7,
       0.95,
       {0.20, 0.10, 0.04, 0.95},
       9.5,
       "gtasan_puck",
       0.5,
       "general_waypoint",
       0.6,
       "cursor-gtav",
       336},
      {{0, 1, 0.50, 1},
       6,
       0.95,
       {0, 0.30, 0.20, 0.80},
       8,
       "cyber_puck",
       0.06,
       "general_waypoint",
       0.6,
       "cursor-gtav",
       336},
  };
  // Fixed at nine to match the rows table; allStyles()[i] pairs with rows[i].
  for (std::size_t i = 0; i < 9; ++i) {
    const StyleTheme& t = allStyles()[i].theme;
    const Row& r = rows[i];
    SCOPED_TRACE(allStyles()[i].name);
    // Exact equality on doubles, so each value must be stored exactly as the literal written here.
    EXPECT_EQ(t.routeColor, r.route);
    EXPECT_EQ(t.routeWidth, r.width);
    EXPECT_EQ(t.routeOpacity, r.opacity);
    EXPECT_EQ(t.casingColor, r.casing);
    EXPECT_EQ(t.casingWidth, r.casingWidth);
    EXPECT_EQ(t.puckImageName, r.puck);
    EXPECT_EQ(t.puckScale, r.puckScale);
    EXPECT_EQ(t.waypointImageName, r.waypoint);
    EXPECT_EQ(t.waypointIconSize, r.waypointSize);
    EXPECT_EQ(t.cursorImageName, r.cursor);
    EXPECT_EQ(t.cursorSize, r.cursorSize);
  }
  // The dashed styles other than the first (indices 4, 6, 7, 8); the first style's pattern is
  // checked in the selection test.
  EXPECT_EQ(allStyles()[4].theme.routeDashPattern, (std::vector<double>{1.5, 1, 0.5, 1}));
  EXPECT_EQ(allStyles()[6].theme.routeDashPattern, (std::vector<double>{3, 3}));
  EXPECT_EQ(allStyles()[7].theme.routeDashPattern, (std::vector<double>{4, 2, 1, 2}));
  EXPECT_EQ(allStyles()[8].theme.routeDashPattern, (std::vector<double>{2, 1}));
}

TEST_F(StyleCatalogueTest, ControlColoursOfEveryStyle) {
  // Shorthand for the many rows whose text or on-accent colour is plain white.
  const Color w = Color::white();
  struct Row {
    Color background, border, accent, text, onAccent;
  };
  const Row rows[] = {
      {{0.20, 0.13, 0.07, 0.92},
       {0.78, 0.62, 0.30, 0.95},
       {0.98, 0.85, 0.45, 1},
       {0.98, 0.92, 0.78, 1},
       {0.20, 0.13, 0.07, 1}},
      {{0.08, 0.11, 0.05, 0.95}, {0.30, 0.65, 0.20, 0.95}, {1, 0.55, 0.10, 1}, w, {0.08, 0.05, 0.02, 1}},
      {{0.04, 0.04, 0.06, 0.95}, {0.95, 0.20, 0.55, 0.95}, {1, 0.85, 0.10, 1}, w, {0.04, 0.04, 0.06, 1}},
      {{0.04, 0.04, 0.10, 0.95},
       {1, 0.92, 0.10, 1},
       {1, 0.92, 0.10, 1},
       {0.30, 0.95, 1, 1},
       {0.04, 0.04, 0.10, 1}},
      {{0.06, 0.03, 0.08, 0.95}, {0.92, 0.10, 0.10, 0.95}, {0.98, 0.20, 0.20, 1}, {0.98, 0.92, 0.92, 1}, w},
      {{0.04, 0.06, 0.20, 0.95}, {0.92, 0.15, 0.20, 0.95}, {0.98, 0.20, 0.25, 1}, w, w},
      {{0.02, 0.10, 0.55, 0.95}, {1, 0.15, 0.15, 1}, {1, 0.85, 0.10, 1}, w, {0.02, 0.05, 0.20, 1}},
      {{0.18, 0.08, 0.03, 0.95},
       {0.78, 0.58, 0.20, 0.95},
       {0.92, 0.75, 0.30, 1},
       {0.98, 0.90, 0.72, 1},
       {0.18, 0.08, 0.03, 1}},
      {{0.02, 0.06, 0.04, 0.95},
       {0.10, 1, 0.55, 0.95},
       {0.20, 1, 0.55, 1},
       {0.55, 1, 0.75, 1},
       {0.02, 0.06, 0.04, 1}},
  };
  for (std::size_t i = 0; i < 9; ++i) {
    const StyleTheme& t = allStyles()[i].theme;
    SCOPED_TRACE(allStyles()[i].name);
    EXPECT_EQ(t.uiBackgroundColor, rows[i].background);
    EXPECT_EQ(t.uiBorderColor, rows[i].border);
    EXPECT_EQ(t.uiAccentColor, rows[i].accent);
    EXPECT_EQ(t.uiTextColor, rows[i].text);
    EXPECT_EQ(t.uiOnAccentColor, rows[i].onAccent);
  }
}

TEST_F(StyleCatalogueTest, SelectedThemeFollowsTheUserDefaultAtEveryCallWithWesternAsFallback) {
  // The first style is the fallback for anything stored that is not a catalogue address.
  const StyleTheme western = allStyles()[0].theme;
  EXPECT_EQ(selectedStyleTheme(), western);  // nothing stored
  EXPECT_EQ(western.routeDashPattern, (std::vector<double>{1, 0.8, 2, 0.5, 1.5, 0.7}));
  // With nothing stored the URL falls back to the first style's address as well.
  EXPECT_EQ(selectedStyleURL(), "mapbox://styles/morvena/cmoz0wn5h002e01s77lge5s51");

  // Storing a catalogue address selects that style's theme; index 3 has square corners and its own
  // puck.
  env.defaults().set(settings_key::kSelectedMapStyle, allStyles()[3].url);
  const StyleTheme nightCity = selectedStyleTheme();
  EXPECT_EQ(nightCity, allStyles()[3].theme);
  EXPECT_EQ(nightCity.uiCornerStyle, ThemeCornerStyle::square);
  EXPECT_EQ(nightCity.puckImageName, "cyber_puck");

  // Only an exact match counts: empty text, an unknown id, an upper-cased copy and a copy with a
  // leading space all miss.
  const char* notInCatalogue[] = {"", "mapbox://styles/morvena/unknown",
                                  "MAPBOX://STYLES/MORVENA/CMOZ0WAN1000W01SH4Q313BUC",
                                  " mapbox://styles/morvena/cmoz0wan1000w01sh4q313buc"};
  for (const char* url : notInCatalogue) {
    env.defaults().set(settings_key::kSelectedMapStyle, url);
    EXPECT_EQ(selectedStyleTheme(), western) << '"' << url << '"';
    // The URL is returned as stored even when the theme falls back, so an empty stored string
    // yields an empty URL, unlike the nothing-stored case above.
    EXPECT_EQ(selectedStyleURL(), url);  // the stored value itself is left alone
  }
  // A stored value that is not text also falls back to the first theme.
  env.defaults().set(settings_key::kSelectedMapStyle, 3);  // not text at all
  EXPECT_EQ(selectedStyleTheme(), western);
}

TEST_F(StyleCatalogueTest, LookupsByAddress) {
  // Returns a pointer into the shared catalogue itself, so it compares equal to the element's
  // address.
  EXPECT_EQ(styleWithURL(allStyles()[8].url), &allStyles()[8]);
  // A bare style id without the address prefix is not matched, and neither is empty text.
  EXPECT_EQ(styleWithURL("cmdu4tllo00l301s8d7r5g09n"), nullptr);
  EXPECT_EQ(styleWithURL(""), nullptr);
}

TEST_F(StyleCatalogueTest, EachBuildHasFreshIdsAndTheSharedCatalogueIsBuiltOnce) {
  // Each call builds a new catalogue with the same content but new ids.
  const auto first = buildStyleCatalogue();
  const auto second = buildStyleCatalogue();
  std::set<std::string> ids;
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].name, second[i].name);
    EXPECT_EQ(first[i].url, second[i].url);
    EXPECT_EQ(first[i].theme, second[i].theme);
    ids.insert(first[i].id.uuidString());
    ids.insert(second[i].id.uuidString());
  }
  // Nine styles times two builds gives 18 ids; the set only reaches 18 if no id repeats within or
  // across builds.
  EXPECT_EQ(ids.size(), 18u);

  // One slot per thread for the catalogue address it sees.
  std::vector<const std::vector<MapStyle>*> seen(8);
  std::vector<std::thread> threads;
  // t is captured by value so each thread writes only its own slot; the vector is not resized, so
  // the writes do not race.
  for (std::size_t t = 0; t < seen.size(); ++t) threads.emplace_back([&seen, t] { seen[t] = &allStyles(); });
  for (auto& thread : threads) thread.join();
  // Every thread's address must equal this thread's, so all callers share one catalogue instance.
  for (const auto* catalogue : seen) EXPECT_EQ(catalogue, &allStyles());
}

}  // namespace
}  // namespace vendrosk
