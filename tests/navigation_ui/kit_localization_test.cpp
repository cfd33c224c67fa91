/*
 * Tests how the navigation kit takes its user-facing text from the app's string table once a
 * localization bundle is set: error descriptions, turn instructions built from format strings with
 * looked-up words inside, and the words beside alternative routes. Each test installs its table
 * through foundation::ScopedStringTable, which lasts for that scope. The fixture resets the bundle
 * so that later tests see the kit's English again. A last test drives placeholder filling
 * directly.
 */
#include <gtest/gtest.h>

#include "kits/navigation/localization.h"
#include "kits/navigation/router.h"
#include "kits/navigation/ui/formatting.h"
#include "navigation/ascii_roads.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/localized_string.h"

namespace {

using nav::RoutingError;
using navtest::drawRoads;

// Points the kit at the main bundle for one test and back to its built-in English after.
class KitLocalization : public ::testing::Test {
 protected:
  // TearDown runs after the test body even when its expectations fail, so a test that set the
  // bundle cannot leave the app's table in force for later tests.
  void TearDown() override { nav::setLocalizationBundle(nullptr); }
};

// Routes between two points and returns the instruction texts of the main route's first leg. The
// start is named "user", and the destination gets the optional name that the arrival instruction
// shows. On a routing error it records a non-fatal failure with the localized reason and returns
// an empty list.
std::vector<std::string> instructionsBetween(nav::Router& router, location::Coordinate from,
                                             location::Coordinate to, const char* destinationName = nullptr) {
  nav::RouteOptions options(
      {nav::Waypoint(from, std::nullopt, "user"),
       nav::Waypoint(to, std::nullopt,
                     destinationName ? std::optional<std::string>(destinationName) : std::nullopt)});
  const auto result = router.calculate(options);
  if (const auto* error = std::get_if<RoutingError>(&result)) {
    ADD_FAILURE() << error->localizedDescription();
    return {};
  }
  std::vector<std::string> texts;
  for (const auto& step : std::get<nav::RouteSet>(result).mainRoute()->legs.at(0).steps)
    texts.push_back(step.instruction);
  return texts;
}

// Two roads cross at B: one runs down from A through B to S, the other across from W through B to
// E. kNames names the A–B stretch and the W–B–E road.
const std::vector<std::string> kCrossing = {
    "    A    ", "    |    ", "W---B---E", "    |    ", "    S    ",
};
const std::map<std::string, std::string> kNames = {{"AB", "Avenue de la Costa"},
                                                   {"WBE", "Boulevard Albert 1er"}};

// A table is already installed here, yet errors stay in the kit's English until the bundle is set.
TEST_F(KitLocalization, TheAppsTableTakesOverOnlyOnceTheBundleIsSet) {
  const RoutingError noRoute{RoutingError::Code::noRoute};
  const RoutingError farFromRoads{RoutingError::Code::noRoadNearDestination};
  foundation::ScopedStringTable table(
      foundation::StringTable{{"nav_route_error_no_route", "Aucun itinéraire"}});

  EXPECT_EQ(nav::localizationBundle(), nullptr);
  EXPECT_EQ(noRoute.localizedDescription(), "No route found");

  nav::setLocalizationBundle(&foundation::Bundle::main());
  EXPECT_EQ(nav::localizationBundle(), &foundation::Bundle::main());
  EXPECT_EQ(noRoute.localizedDescription(), "Aucun itinéraire");
  // A text the table lacks keeps the kit's English rather than showing its key.
  EXPECT_EQ(farFromRoads.localizedDescription(), "No road near the destination");
}

TEST_F(KitLocalization, InstructionsAreBuiltFromTheTablesFormsAndWords) {
  const auto roads = drawRoads(kCrossing, {.names = kNames});
  nav::Router router(roads.graph);
  const auto from = roads.offset('A', -10, 0);
  nav::setLocalizationBundle(&foundation::Bundle::main());
  // The depart form takes the compass word, then the road name. The turn form takes the direction
  // word, then the road name. Each word is looked up in the same table as the forms.
  foundation::ScopedStringTable table(foundation::StringTable{
      {"nav_instruction_depart_road", "Prendre %@ sur %@"},
      {"nav_compass_south", "le sud"},
      {"nav_instruction_turn_road", "Tourner à %@ sur %@"},
      {"nav_direction_left", "gauche"},
      {"nav_instruction_arrive_at", "Arrivée : %@"},
  });
  EXPECT_EQ(
      instructionsBetween(router, from, roads.at.at('E'), "Port Hercule"),
      (std::vector<std::string>{"Prendre le sud sur Avenue de la Costa",
                                "Tourner à gauche sur Boulevard Albert 1er", "Arrivée : Port Hercule"}));
  // Forms the table lacks stay English, with the table's words inside them.
  foundation::ScopedStringTable wordsOnly(foundation::StringTable{{"nav_direction_left", "gauche"}});
  // The outer table with its French turn form is still alive, yet the turn form comes out in
  // English: the newer scoped table replaces the older one rather than adding to it.
  EXPECT_EQ(instructionsBetween(router, from, roads.at.at('E'))[1], "Turn gauche onto Boulevard Albert 1er");
}

// The table is installed before the bundle and has no effect until the bundle is set. "faster" has
// no entry, so it stays English.
TEST_F(KitLocalization, TheWordsUnderAlternativeRoutesComeFromTheTableToo) {
  foundation::ScopedStringTable table(
      foundation::StringTable{{"nav_delta_same_time", "même durée"}, {"nav_delta_slower", "plus lent"}});
  EXPECT_EQ(nav::formatDurationDelta(10), "same time");
  nav::setLocalizationBundle(&foundation::Bundle::main());
  EXPECT_EQ(nav::formatDurationDelta(10), "même durée");
  EXPECT_EQ(nav::formatDurationDeltaCaption(60), "plus lent");
  EXPECT_EQ(nav::formatDurationDeltaCaption(-60), "faster");
}

TEST(KitLocalizedFormat, FillsPlaceholdersInOrderAndLeavesArgumentsAlone) {
  struct Case {
    const char* format;
    std::vector<std::string_view> arguments;
    const char* expected;
  };
  const Case cases[] = {
      {"Turn %@ onto %@", {"left", "Rue %@"}, "Turn left onto Rue %@"},  // "%@" in a name is not a slot
      {"%@%@", {"a", "b"}, "ab"},
      {"Head %@ on %@", {"north"}, "Head north on %@"},  // too few: the rest stays
      {"Continue", {"extra"}, "Continue"},               // too many: ignored
  };
  for (const Case& c : cases)
    EXPECT_EQ(nav::localizedFormat("unused key", c.format, c.arguments), c.expected);
}

}  // namespace
