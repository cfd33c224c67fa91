// How the tags of a map decide where cars may go: access, road classes, turn restrictions and
// ferries, each drawn as a small network and read through the region loader.

#include <gtest/gtest.h>

#include "ascii_roads.h"
#include "kits/navigation/router.h"

namespace {

using navtest::drawRoads;
using navtest::kCellMetres;

// Returns the main route of a two-waypoint request without alternatives. Every routing error
// collapses to nullopt, so these tests tell only whether a route exists, not why one does not.
std::optional<nav::Route> routeOf(const navtest::AsciiRoads& roads, location::Coordinate from,
                                  location::Coordinate to) {
  nav::Router router(roads.graph);
  nav::RouteOptions options({nav::Waypoint(from), nav::Waypoint(to)});
  options.includesAlternativeRoutes = false;
  const auto result = router.calculate(options);
  if (!std::holds_alternative<nav::RouteSet>(result)) return std::nullopt;
  // The route is copied out of the set through the main-route pointer.
  return *std::get<nav::RouteSet>(result).mainRoute();
}

// B-C is the short way from A to D; B-E-F-C goes round it, 120 m longer.
const std::vector<std::string> kShortcut = {
    "A---B---------C---D",
    "    |         |    ",
    "    |         |    ",
    "    E---------F    ",
};

TEST(RoadRules, AccessTagsForCarsDecideWhetherARoadIsOpenForDestinationOnlyOrClosed) {
  using geo::CarAccess;
  struct Case {
    const char* tags;
    CarAccess access;
  };
  const Case cases[] = {
      {"", CarAccess::yes},
      {"access=destination", CarAccess::destination},
      {"motor_vehicle=destination", CarAccess::destination},
      {"motorcar=destination", CarAccess::destination},
      {"access=private", CarAccess::destination},
      {"access=delivery", CarAccess::destination},
      {"access=agricultural", CarAccess::destination},
      {"access=forestry", CarAccess::destination},
      {"access=no", CarAccess::no},
      {"motor_vehicle=no", CarAccess::no},
      // The most specific tag wins: motorcar, then motor_vehicle, then vehicle, then access.
      {"access=no motorcar=yes", CarAccess::yes},
      {"access=private vehicle=yes", CarAccess::yes},
      {"access=yes motor_vehicle=destination", CarAccess::destination},
      {"vehicle=no motor_vehicle=destination", CarAccess::destination},
      {"motor_vehicle=no motorcar=destination", CarAccess::destination},
      {"motor_vehicle=yes motorcar=no", CarAccess::no},
  };
  for (const Case& c : cases) {
    // Only B-C carries the tags under test. With 20 m cells, A to D is 18 cells, 360 m, straight
    // along B-C; going round by E and F adds 3 cells down and 3 up, giving 480 m.
    const auto roads = drawRoads(kShortcut, {.tags = {{"BC", c.tags}}});
    // 100 m east of B, halfway along the 200 m of B-C.
    const auto middle = roads.offset('B', 0, 100);
    const auto through = routeOf(roads, roads.at.at('A'), roads.at.at('D'));
    ASSERT_TRUE(through) << c.tags;
    // A destination-only road is not driven through, so it gives the same 480 m as a closed one.
    EXPECT_NEAR(through->distance, c.access == CarAccess::yes ? 360 : 480, 1) << c.tags;
    if (c.access == CarAccess::no) {
      // A road closed to cars is expected to leave nothing to snap to within 5 m of its middle.
      EXPECT_FALSE(roads.graph->snap(middle, 5)) << c.tags;
      continue;
    }
    // Destination-only roads still lead to and from places on them.
    const auto into = routeOf(roads, roads.at.at('A'), middle);
    const auto outOf = routeOf(roads, middle, roads.at.at('D'));
    ASSERT_TRUE(into && outOf) << c.tags;
    // Either way, this is 80 m of A-B or C-D plus the 100 m along B-C.
    EXPECT_NEAR(into->distance, 180, 1) << c.tags;
    EXPECT_NEAR(outOf->distance, 180, 1) << c.tags;
  }
}

TEST(RoadRules, ARouteUsesADestinationOnlyZoneOnlyWhenAnEndLiesInIt) {
  // B-C and C-D are destination-only; the open road C-G meets them at C, so they are two zones.
  const auto roads = drawRoads(
      {
          "A---B---C---D---E",
          "    |   |   |    ",
          "    F---G---H    ",
      },
      {.tags = {{"BCD", "motor_vehicle=destination"}}});
  // 40 m east of B on B-C and 40 m east of C on C-D, one point in each zone.
  const auto inFirst = roads.offset('B', 0, 40), inSecond = roads.offset('C', 0, 40);
  struct Case {
    const char* name;
    location::Coordinate from, to;
    double metres;
  };
  // Cells are 20 m and F-G-H runs 40 m south. Through neither: A-B, B-F, F-G, G-H, H-D, D-E is
  // 80+40+80+80+40+80 = 400. Out of the first: 40 to C, then C-G-H-D-E is 40+80+40+80 = 280. From
  // one into the other: 40 to C, then straight into C-D for 40, 80 in all, since both zones hold
  // an end.
  const Case cases[] = {
      {"through neither", roads.at.at('A'), roads.at.at('E'), 400},
      {"out of the first, round the second", inFirst, roads.at.at('E'), 280},
      {"round the first, into the second", roads.at.at('A'), inSecond, 280},
      {"from one into the other", inFirst, inSecond, 80},
  };
  for (const Case& c : cases) {
    const auto route = routeOf(roads, c.from, c.to);
    ASSERT_TRUE(route) << c.name;
    EXPECT_NEAR(route->distance, c.metres, 1) << c.name;
  }
}

TEST(RoadRules, EveryDrivableHighwayClassIsRoutedAndOthersAreNot) {
  struct Case {
    const char* tags;
    geo::CarAccess access;
  };
  using geo::CarAccess;
  // A class cars may not use stays closed even with a car tag (footway motorcar=yes), while a
  // track opens with one; residential_link is closed too.
  const Case cases[] = {
      {"highway=motorway oneway=no", CarAccess::yes},
      {"highway=motorway_link oneway=no", CarAccess::yes},
      {"highway=trunk", CarAccess::yes},
      {"highway=trunk_link", CarAccess::yes},
      {"highway=primary", CarAccess::yes},
      {"highway=primary_link", CarAccess::yes},
      {"highway=secondary", CarAccess::yes},
      {"highway=secondary_link", CarAccess::yes},
      {"highway=tertiary", CarAccess::yes},
      {"highway=tertiary_link", CarAccess::yes},
      {"highway=unclassified", CarAccess::yes},
      {"highway=residential", CarAccess::yes},
      {"highway=living_street", CarAccess::yes},
      {"highway=service", CarAccess::yes},
      {"highway=road", CarAccess::yes},
      {"highway=track", CarAccess::no},
      {"highway=track motor_vehicle=yes", CarAccess::yes},
      {"highway=track motorcar=destination", CarAccess::destination},
      {"highway=track access=no", CarAccess::no},
      {"highway=pedestrian", CarAccess::no},
      {"highway=footway", CarAccess::no},
      {"highway=footway motorcar=yes", CarAccess::no},
      {"highway=cycleway", CarAccess::no},
      {"highway=path", CarAccess::no},
      {"highway=steps", CarAccess::no},
      {"highway=residential_link", CarAccess::no},
      {"highway=proposed", CarAccess::no},
  };
  for (const Case& c : cases) {
    // A-B is an ordinary street, so the drawing always holds some road.
    const auto roads = drawRoads({"A---B---C"}, {.tags = {{"BC", c.tags}}});
    const auto& region = *roads.region;
    const auto road = std::find_if(region.roads().begin(), region.roads().end(),
                                   [](const geo::Road& r) { return r.osmId == 2; });  // B-C
    // A road the loader left out of the region counts as closed, just like one kept with carAccess
    // no.
    const geo::CarAccess access = road == region.roads().end() ? CarAccess::no : road->carAccess;
    EXPECT_EQ(access, c.access) << c.tags;
    // The target is 60 m east of B on B-C. When B-C can be driven the route is 80 + 60 = 140 m;
    // otherwise the expected 80 m ends at B, the nearest drivable point.
    const auto route = routeOf(roads, roads.at.at('A'), roads.offset('B', 0, 60));
    ASSERT_TRUE(route) << c.tags;
    EXPECT_NEAR(route->distance, c.access == CarAccess::no ? 80 : 140, 1) << c.tags;
  }
}

// Northbound on H-E, the way to D-E is a left turn at E; without it, round by H, G and D.
const std::vector<std::string> kGrid = {
    "A-------B-------C", "|       |       |", "D-------E-------F", "|       |       |", "G-------H-------I",
};

TEST(RoadRules, TurnRestrictionsForCarsAreObeyed) {
  struct Case {
    const char* path;
    const char* tags;
    double metres;
  };
  // A car-specific restriction binds, and except=motorcar lifts it, also inside a list. except=psv
  // keeps the ban, and restriction:hgv does not bind cars. no_straight_on at E still allows the
  // left turn, while only_straight_on and only_right_turn forbid it.
  const Case cases[] = {
      {"HED", "", 100},
      {"HED", "restriction=no_left_turn", 300},
      {"HED", "restriction:motorcar=no_left_turn", 300},
      {"HED", "restriction=no_left_turn except=motorcar", 100},
      {"HED", "restriction=no_left_turn except=bicycle;motorcar", 100},
      {"HED", "restriction=no_left_turn except=psv", 300},
      {"HED", "restriction:hgv=no_left_turn", 100},
      {"HEB", "restriction=only_straight_on", 300},
      {"HEF", "restriction=only_right_turn", 300},
      {"HEB", "restriction=no_straight_on", 100},
  };
  for (const Case& c : cases) {
    const auto roads = drawRoads(kGrid, {.restrictions = {{c.path, c.tags}}});
    // From 20 m north of H on H-E to 80 m west of E on D-E. Turning left at E gives 20 + 80 = 100.
    // Without that turn the route goes back to H, 160 m west to G, 40 m north to D and 80 m east:
    // 20+160+40+80 = 300.
    const auto route = routeOf(roads, roads.offset('H', 20, 0), roads.offset('E', 0, -80));
    ASSERT_TRUE(route) << c.path << " " << c.tags;
    EXPECT_NEAR(route->distance, c.metres, 1) << c.path << " " << c.tags;
  }
}

TEST(RoadRules, RestrictionsAlongAViaRoadBindOnlyCarsComingFromTheirFromRoad) {
  // From A-B along B-C, the right turn into C-E is forbidden; from elsewhere B-C leads there freely.
  const std::vector<std::string> picture = {
      "A---B-------C---F",
      "    |       |    ",
      "    D-------E    ",
  };
  const auto roads = drawRoads(picture);
  struct Case {
    const char* name;
    const char* tags;
    location::Coordinate from, to;
    double metres;
  };
  const auto onCE = roads.offset('C', -20, 0), onBC = roads.offset('B', 0, 80),
             onDB = roads.offset('D', 20, 0);
  // Cells are 20 m and rows 40 m apart. A to 20 m south of C is 80+160+20 = 260 when free; when
  // banned, round by D and E, it is 80+40+160+20 = 300. From 80 m along B-C it is 80+20 = 100, and
  // from 20 m north of D it is 20+160+20 = 200. Straight on to F is 320; under only_right_turn,
  // A-B-D-E-C-F is 400.
  const Case cases[] = {
      {"unrestricted", "", roads.at.at('A'), onCE, 260},
      {"from A-B", "restriction=no_right_turn", roads.at.at('A'), onCE, 300},
      {"from A-B, motorcar only", "restriction:motorcar=no_right_turn", roads.at.at('A'), onCE, 300},
      {"from A-B, cars exempt", "restriction=no_right_turn except=motorcar", roads.at.at('A'), onCE, 260},
      {"from B-C itself", "restriction=no_right_turn", onBC, onCE, 100},
      {"from D-B", "restriction=no_right_turn", onDB, onCE, 200},
      {"straight on is not the turn", "restriction=no_right_turn", roads.at.at('A'), roads.at.at('F'), 320},
      {"only right: not straight on", "restriction=only_right_turn", roads.at.at('A'), roads.at.at('F'), 400},
      {"only right: from D-B straight on", "restriction=only_right_turn", onDB, roads.at.at('F'), 260},
  };
  for (const Case& c : cases) {
    // The restriction runs from A-B, via the road B-C, to C-E.
    const auto restricted = drawRoads(picture, {.restrictions = {{"ABCE", c.tags}}});
    const auto route = routeOf(restricted, c.from, c.to);
    ASSERT_TRUE(route) << c.name;
    EXPECT_NEAR(route->distance, c.metres, 1) << c.name;
  }
}

TEST(RoadRules, CarFerriesJoinIslandsAndTakeTheirTaggedTime) {
  // A-B and C-D are islands; B-C crosses 220 m of water.
  const std::vector<std::string> islands = {"A---B~~~~~~~~~~~C---D"};
  // A-B and C-D, 80 m each, at 28 km/h: 160 m at 7.78 m/s, about 20.6 s.
  const double roadSeconds = 2 * 80 / (28 / 3.6);
  struct Case {
    const char* tags;
    std::optional<double> crossingSeconds;  // none: no route
  };
  // Untagged, the 12-cell, 240 m crossing takes its length at the ferry speed. duration reads as
  // hh:mm, hh:mm:ss, or a bare number of minutes. motorcar=no closes the ferry whatever broader
  // tag allows it, and motorcar=yes opens it over motor_vehicle=no.
  const Case cases[] = {
      {"", 240 / (nav::kFerrySpeedKmh / 3.6)},
      {"duration=00:30", 1800},
      {"duration=01:02:03", 3723},
      {"duration=45", 2700},
      {"motorcar=no", std::nullopt},
      {"motorcar=no motor_vehicle=yes", std::nullopt},
      {"motorcar=no access=yes", std::nullopt},
      {"motorcar=yes motor_vehicle=no", 240 / (nav::kFerrySpeedKmh / 3.6)},
  };
  for (const Case& c : cases) {
    const auto roads = drawRoads(islands, {.tags = {{"BC", c.tags}}});
    const auto route = routeOf(roads, roads.at.at('A'), roads.at.at('D'));
    // An empty crossing time means no route may be found.
    ASSERT_EQ(route.has_value(), c.crossingSeconds.has_value()) << c.tags;
    if (!route) continue;
    EXPECT_NEAR(route->expectedTravelTime, roadSeconds + *c.crossingSeconds, 1) << c.tags;
    std::vector<std::string> instructions;
    for (const auto& step : route->legs[0].steps) instructions.push_back(step.instruction);
    EXPECT_EQ(instructions, (std::vector<std::string>{"Head east", "Take the ferry", "Continue",
                                                      "You have arrived at your destination"}))
        << c.tags;
    // The ferry step alone carries the crossing time.
    EXPECT_NEAR(route->legs[0].steps[1].expectedTravelTime, *c.crossingSeconds, 1) << c.tags;
  }
}

}  // namespace
