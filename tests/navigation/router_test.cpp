/*
 * Drives the router through small networks drawn as text and checks whole routes: one-way streets,
 * instructions with road names, manoeuvre points, speed limits and lanes, the error for each way a
 * request fails, stubs and U-turns, alternatives and how a route set swaps its main route, and
 * legs between waypoints. One test puts the path finder alone against the plain arc-based Dijkstra
 * from reference_paths on a 12 by 12 grid with one-way rows. Distances are worked in the drawings'
 * 20 m cells. The helpers turn a result into a route set, build two-waypoint options and list
 * instructions across legs.
 */
#include "kits/navigation/router.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "ascii_roads.h"
#include "reference_paths.h"

namespace {

using nav::Router;
using nav::RouteSet;
using nav::RoutingError;
using navtest::drawRoads;

// An error is recorded as a non-fatal failure with its description, and an empty route set is
// returned so the calling test runs on.
RouteSet routeSetOf(const nav::RoutingResult& result) {
  if (const auto* error = std::get_if<RoutingError>(&result)) {
    ADD_FAILURE() << "routing failed: " << error->localizedDescription();
    return RouteSet(std::make_shared<nav::Route>(), {});
  }
  return std::get<RouteSet>(result);
}

// The origin is named "user", and a route keeps that name for its first waypoint.
nav::RouteOptions between(location::Coordinate from, location::Coordinate to) {
  return nav::RouteOptions({nav::Waypoint(from, std::nullopt, "user"), nav::Waypoint(to)});
}

// The instructions of every step, leg after leg, in driving order.
std::vector<std::string> instructions(const nav::Route& route) {
  std::vector<std::string> texts;
  for (const auto& leg : route.legs) {
    for (const auto& step : leg.steps) texts.push_back(step.instruction);
  }
  return texts;
}

// B-C is one-way eastwards; going back west has to take the long way round through D-E-F.
const std::vector<std::string> kOneWayBlock = {
    "A---B>>>>>>>>>>>C---G",
    "    |           |    ",
    "    D-----E-----F    ",
};

TEST(Router, OneWayStreetsMakeARouteAndItsReverseDiffer) {
  const auto roads = drawRoads(kOneWayBlock);
  Router router(roads.graph);
  const auto there = routeSetOf(router.calculate(between(roads.at.at('A'), roads.at.at('G')))).mainRoute();
  const auto back = routeSetOf(router.calculate(between(roads.at.at('G'), roads.at.at('A')))).mainRoute();
  // A to G is 20 cells, straight along the one-way B-C.
  EXPECT_NEAR(there->distance, 20 * navtest::kCellMetres, 1.0);
  // Back from G: 4 cells to C, 2 down C-F, 12 along F-D, 2 up D-B and 4 to A, 24 cells in all.
  EXPECT_NEAR(back->distance, (4 + 12 + 4 + 4) * navtest::kCellMetres, 1.0);
  EXPECT_GT(back->expectedTravelTime, there->expectedTravelTime);
}

TEST(Router, InstructionsNameTheTurnAndTheRoad) {
  // Southbound on Avenue de la Costa, then left (east) onto Boulevard Albert 1er.
  const auto roads = drawRoads(
      {
          "    A    ",
          "    |    ",
          "W---B---E",
          "    |    ",
          "    S    ",
      },
      {.names = {{"AB", "Avenue de la Costa"}, {"WBE", "Boulevard Albert 1er"}, {"BS", "Rue Grimaldi"}},
       .tags = {{"AB", "maxspeed=30"}, {"WBE", "maxspeed=50"}}});
  Router router(roads.graph);
  // The start is 10 m south of A, so the first step runs the 30 m left of the 40 m A-B, and the
  // turn step covers the 80 m of B-E.
  const auto route =
      routeSetOf(router.calculate(between(roads.offset('A', -10, 0), roads.at.at('E')))).mainRoute();
  ASSERT_EQ(route->legs.size(), 1u);
  EXPECT_EQ(instructions(*route), (std::vector<std::string>{"Head south on Avenue de la Costa",
                                                            "Turn left onto Boulevard Albert 1er",
                                                            "You have arrived at your destination"}));
  const auto& turn = route->legs[0].steps[1];
  EXPECT_EQ(turn.maneuverType, nav::ManeuverType::turn);
  EXPECT_EQ(turn.maneuverDirection, nav::ManeuverDirection::left);
  EXPECT_NEAR(turn.distance, 4 * navtest::kCellMetres, 0.5);
  EXPECT_NEAR(route->legs[0].steps[0].distance, 30, 0.5);
  // Each manoeuvre sits where its step starts: the departure on Avenue de la Costa (north-south),
  // the turn at B.
  EXPECT_NEAR(route->legs[0].steps[0].maneuverLocation.latitude, roads.offset('A', -10, 0).latitude, 1e-7);
  EXPECT_NEAR(route->legs[0].steps[0].maneuverLocation.longitude, roads.at.at('A').longitude, 1e-7);
  EXPECT_NEAR(turn.maneuverLocation.latitude, roads.at.at('B').latitude, 1e-9);
  EXPECT_NEAR(turn.maneuverLocation.longitude, roads.at.at('B').longitude, 1e-9);
  // The arrival manoeuvre is the route's last geometry point.
  EXPECT_EQ(route->legs[0].steps[2].maneuverLocation, route->geometry.back());
  // Each step carries its road's speed limit for the sign.
  EXPECT_EQ(route->legs[0].steps[0].speedLimitKmh, 30.0);
  ASSERT_TRUE(turn.speedLimitKmh.has_value());
  EXPECT_EQ(*turn.speedLimitKmh, 50.0);

  const auto west = routeSetOf(router.calculate(between(roads.at.at('S'), roads.at.at('W')))).mainRoute();
  // From S heading north, turning west is again a left turn.
  EXPECT_EQ(west->legs[0].steps[1].instruction, "Turn left onto Boulevard Albert 1er");
  EXPECT_EQ(west->legs[0].steps[0].speedLimitKmh, std::nullopt);  // Rue Grimaldi has no tagged limit
  EXPECT_NEAR(west->legs[0].steps[1].maneuverLocation.latitude, roads.at.at('B').latitude, 1e-9);
  const auto straight = routeSetOf(router.calculate(between(roads.at.at('S'), roads.at.at('A')))).mainRoute();
  // Going straight across B from Rue Grimaldi is not a turn but a change of name, spoken as
  // Continue.
  EXPECT_EQ(straight->legs[0].steps[1].instruction, "Continue onto Avenue de la Costa");
  EXPECT_EQ(straight->legs[0].steps[1].maneuverType, nav::ManeuverType::newName);
}

TEST(Router, TurnsCarryTheLaneMarkingsOfTheRoadLeadingIn) {
  // S-B is marked each way (driving north is against its node order B-S); N-B is one-way south
  // with plain turn:lanes; W-B is two-way, where plain turn:lanes says no direction; B-E is bare.
  const auto roads = drawRoads(
      {
          "    N    ",
          "    v    ",
          "W---B---E",
          "    |    ",
          "    S    ",
      },
      {.tags = {{"BS", "turn:lanes:backward=left|none|through;right turn:lanes:forward=through|through"},
                {"NB", "turn:lanes=slight_left|through;right"},
                {"WB", "turn:lanes=left|right"}}});
  Router router(roads.graph);
  struct Lane {
    std::vector<nav::ManeuverDirection> indications;
    bool usable;
    bool operator==(const Lane&) const = default;
  };
  using enum nav::ManeuverDirection;
  struct Case {
    char from, to;
    nav::ManeuverDirection turn;
    std::vector<Lane> lanes;
  };
  // BS is drawn from B to S, so the northbound approach from S reads the backward lanes: left,
  // none, through;right. An unmarked lane comes out as straight, and only lanes matching the turn
  // are usable.
  const Case cases[] = {
      {'S', 'W', left, {{{left}, true}, {{straight}, false}, {{straight, right}, false}}},
      {'S', 'E', right, {{{left}, false}, {{straight}, false}, {{straight, right}, true}}},
      // No lane marked exactly left: the one marked for a turn to the left leads the way.
      {'N', 'E', left, {{{slightLeft}, true}, {{straight, right}, false}}},
      {'W', 'S', right, {}},
      {'E', 'S', left, {}},
  };
  for (const Case& c : cases) {
    const auto route =
        routeSetOf(router.calculate(between(roads.at.at(c.from), roads.at.at(c.to)))).mainRoute();
    const auto& steps = route->legs[0].steps;
    ASSERT_EQ(steps.size(), 3u) << c.from << c.to;
    EXPECT_EQ(steps[1].maneuverDirection, c.turn) << c.from << c.to;
    std::vector<Lane> lanes;
    for (const auto& lane : steps[1].lanes) lanes.push_back({lane.indications, lane.usable});
    EXPECT_EQ(lanes, c.lanes) << c.from << c.to;
    // Lanes belong only to the turn at B, never to the departure or the arrival.
    EXPECT_TRUE(steps[0].lanes.empty() && steps[2].lanes.empty()) << c.from << c.to;
  }
}

TEST(Router, ErrorsSayWhyThereIsNoRoute) {
  // X-Y is an island: no road joins it to the rest, and no other road is within snapping reach.
  const auto roads = drawRoads({
      "A---B                       X---Y",
      "|   |                            ",
      "C---D                            ",
  });
  Router router(roads.graph);
  struct Case {
    location::Coordinate from, to;
    RoutingError::Code code;
    const char* text;
  };
  // X lies 28 cells east of A with no road between them. Points 2 km south of D and 3 km west of A
  // are beyond snapping reach. Both ends 30 m south of B are one place.
  const Case cases[] = {
      {roads.at.at('A'), roads.at.at('X'), RoutingError::Code::noRoute, "No route found"},
      {roads.at.at('A'), roads.offset('D', -2000, 0), RoutingError::Code::noRoadNearDestination,
       "No road near the destination"},
      {roads.offset('A', 0, -3000), roads.at.at('D'), RoutingError::Code::noRoadNearOrigin,
       "No road near the origin"},
      {roads.offset('B', -30, 0), roads.offset('B', -30, 0), RoutingError::Code::sameOriginAndDestination,
       "The origin and the destination are the same place"},
  };
  for (const Case& c : cases) {
    const auto result = router.calculate(between(c.from, c.to));
    ASSERT_TRUE(std::holds_alternative<RoutingError>(result)) << c.text;
    EXPECT_EQ(std::get<RoutingError>(result).code, c.code);
    EXPECT_EQ(std::get<RoutingError>(result).localizedDescription(), c.text);
  }
  nav::RouteOptions lonely({nav::Waypoint(roads.at.at('A'))});
  // A single waypoint is rejected, and so is the walking profile.
  EXPECT_EQ(std::get<RoutingError>(router.calculate(lonely)).code, RoutingError::Code::tooFewWaypoints);
  auto walking = between(roads.at.at('A'), roads.at.at('D'));
  walking.profileIdentifier = "mapbox/walking";
  EXPECT_EQ(std::get<RoutingError>(router.calculate(walking)).code, RoutingError::Code::unsupportedProfile);
}

TEST(Router, RoutesLeaveCutOffStubsButStillEndInThem) {
  // D is the end of a one-way stub: it can be driven to but never left.
  const auto roads = drawRoads({"A---B---C>>>>D"});
  Router router(roads.graph);
  const auto into = routeSetOf(router.calculate(between(roads.at.at('A'), roads.at.at('D')))).mainRoute();
  // 13 cells from A to D, ending through the one-way C-D.
  EXPECT_NEAR(into->distance, 13 * 20, 1.0);
  EXPECT_NEAR(into->geometry.back().longitude, roads.at.at('D').longitude, 1e-9);
  // Starting in the stub, the route starts on the nearest road that leads somewhere.
  const auto out =
      routeSetOf(router.calculate(between(roads.offset('D', 5, 0), roads.at.at('A')))).mainRoute();
  // From 5 m north of D the route starts at C, 8 cells from A, because the stub cannot be left.
  EXPECT_NEAR(out->distance, 8 * 20, 1.0);
}

TEST(Router, RoutesWithinOneRoadAndUTurnsOnlyWhereTheRoadEnds) {
  const auto roads = drawRoads({"A-------------B-----C", "              |     |", "              D-----E"});
  Router router(roads.graph);
  // Both points on A-B: drive straight along it, either way.
  const auto east =
      routeSetOf(router.calculate(between(roads.offset('A', 0, 20), roads.offset('A', 0, 200)))).mainRoute();
  // Both points lie 180 m apart on the two-way A-B, so neither direction needs a turn.
  EXPECT_NEAR(east->distance, 180, 1.0);
  const auto west =
      routeSetOf(router.calculate(between(roads.offset('A', 0, 200), roads.offset('A', 0, 20)))).mainRoute();
  EXPECT_NEAR(west->distance, 180, 1.0);
  // A heading pointing away from the destination forces a loop round the block B-C-E-D.
  auto options = between(roads.offset('B', 0, -40), roads.offset('A', 0, 20));
  // Heading east, away from a destination that lies to the west.
  options.waypoints[0].heading = 90;
  const auto loop = routeSetOf(router.calculate(options)).mainRoute();
  // 40 m to B, 120 along B-C, 40 down C-E, 120 along E-D and 40 up D-B, then 14 cells less 20 m
  // back to the point on A-B: 620 m in all, with no U-turn on A-B.
  EXPECT_NEAR(loop->distance, 40 + 6 * 20 + 2 * 20 + 6 * 20 + 2 * 20 + 14 * 20 - 20, 1.0);
}

TEST(Router, AlternativesAreDistinctAndCanBecomeTheMainRoute) {
  const auto roads = drawRoads(
      {
          "A---B------------------------------C---D",
          "    |                              |    ",
          "    E------------------------------F    ",
          "    |                              |    ",
          "    G------------------------------H    ",
      },
      {.classes = {{"EF", geo::RoadClass::secondary}, {"GH", geo::RoadClass::secondary}}});
  Router router(roads.graph);
  // The main route goes straight along B-C, 39 cells. E-F and G-H detour 80 m and 160 m further on
  // faster secondary roads.
  const auto result = router.calculate(between(roads.at.at('A'), roads.at.at('D')));
  const RouteSet set = routeSetOf(result);
  ASSERT_EQ(set.alternatives().size(), 2u);
  const auto all = set.allRoutes();
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_NE(all[i]->id, all[j]->id);
      EXPECT_NE(all[i]->distance, all[j]->distance);
    }
  }
  EXPECT_NEAR(set.mainRoute()->distance, 39 * 20, 1.0);
  for (const auto& alternative : set.alternatives()) {
    // Alternatives are slower than the main route, and distanceDelta is measured from it.
    EXPECT_GT(alternative.expectedTravelTimeDelta, 0);
    EXPECT_NEAR(alternative.distanceDelta, alternative.route->distance - set.mainRoute()->distance, 1e-9);
  }

  // Picking the second alternative makes it the main route. The old main route becomes the first
  // alternative and is now faster, so its time delta is negative.
  const auto variant = set.selectingAlternativeRoute(set.alternatives()[1]);
  ASSERT_TRUE(variant.has_value());
  EXPECT_EQ(variant->mainRoute(), set.alternatives()[1].route);
  ASSERT_EQ(variant->alternatives().size(), 2u);
  EXPECT_EQ(variant->alternatives()[0].route, set.mainRoute());
  EXPECT_LT(variant->alternatives()[0].expectedTravelTimeDelta, 0);

  // An alternative of another set is not one of this set's own.
  const RouteSet other = routeSetOf(router.calculate(between(roads.at.at('D'), roads.at.at('A'))));
  ASSERT_FALSE(other.alternatives().empty());
  // An alternative taken from the reverse set, or the main route wrapped as an alternative, is
  // refused.
  EXPECT_FALSE(set.selectingAlternativeRoute(other.alternatives()[0]).has_value());
  EXPECT_FALSE(set.selectingAlternativeRoute({set.mainRoute()}).has_value());
}

// Whether a route drives through junction `node` of the picture.
bool passes(const nav::Route& route, const navtest::AsciiRoads& roads, char node) {
  const auto at = roads.at.at(node);
  return std::any_of(route.geometry.begin(), route.geometry.end(), [&](const location::Coordinate& c) {
    // A junction counts only if a geometry vertex lies within 1e-9 degrees of it.
    return std::abs(c.latitude - at.latitude) < 1e-9 && std::abs(c.longitude - at.longitude) < 1e-9;
  });
}

TEST(Router, AlternativesAreOnlyRoadsADriverWouldChooseInstead) {
  using geo::RoadClass;
  struct Case {
    const char* what;
    std::vector<std::string> picture;
    navtest::RoadTables tables;
    char to;  // the route runs from A
    // Per alternative offered, fastest first, the junctions only it drives through.
    std::vector<std::string> alternatives;
  };
  // Routes run from A. In the second case the parallel road has the same class and lies 4 rows
  // down, 160 m longer. In the third, the bypass leaves the route for only 4 cells. In the fourth,
  // the only other way is up the 30-row dead end S-B and back.
  const Case cases[] = {
      {"two faster parallel roads, the nearer first",
       {
           "A---B------------------------------C---D",
           "    |                              |    ",
           "    E------------------------------F    ",
           "    |                              |    ",
           "    G------------------------------H    ",
       },
       {.classes = {{"EF", RoadClass::secondary}, {"GH", RoadClass::secondary}}},
       'D',
       {"EF", "GH"}},
      {"a parallel road half as slow again is too slow",
       {
           "A---B------------------------------C---D",
           "    |                              |    ",
           "    |                              |    ",
           "    |                              |    ",
           "    E------------------------------F    ",
       },
       {},
       'D',
       {}},
      {"a bypass that leaves the route only briefly shares too much of it",
       {
           "A---B---C------------------------------D",
           "    |   |                               ",
           "    E---F                               ",
       },
       {.classes = {{"EF", RoadClass::secondary}}},
       'D',
       {}},
      {"driving up a dead end and back is no way of its own",
       {
           "    S                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "    |                                                                            ",
           "A---B---------------------------------------------------------------------------C",
       },
       {.tags = {{"BS", "maxspeed=130"}}},
       'C',
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto roads = drawRoads(c.picture, c.tables);
    Router router(roads.graph);
    const RouteSet set = routeSetOf(router.calculate(between(roads.at.at('A'), roads.at.at(c.to))));
    ASSERT_EQ(set.alternatives().size(), c.alternatives.size());
    for (std::size_t i = 0; i < c.alternatives.size(); ++i) {
      // Each listed junction must be driven by its alternative and not by the main route.
      for (char node : c.alternatives[i]) {
        EXPECT_TRUE(passes(*set.alternatives()[i].route, roads, node)) << i << " " << node;
        EXPECT_FALSE(passes(*set.mainRoute(), roads, node)) << node;
      }
    }
  }
}

TEST(Router, WaypointsBecomeFeaturesAndLegs) {
  // Waypoints A, C and F: leg one runs 160 m east, and leg two runs 40 m south down C-F.
  const auto roads = drawRoads({"A---B---C", "|   |   |", "D---E---F"});
  Router router(roads.graph);
  nav::RouteOptions options({nav::Waypoint(roads.at.at('A'), std::nullopt, "user"),
                             nav::Waypoint(roads.at.at('C')),
                             nav::Waypoint(roads.at.at('F'), std::nullopt, "Port Hercule")});
  const auto route = routeSetOf(router.calculate(options)).mainRoute();
  ASSERT_EQ(route->legs.size(), 2u);
  // The second leg starts 160 m into the route, where the first leg ends at C.
  EXPECT_NEAR(route->legs[1].routeOffset, 160, 1.0);
  // An unnamed intermediate waypoint is announced generically, and a named final one by its name.
  EXPECT_EQ(route->legs[0].steps.back().instruction, "You have arrived at your waypoint");
  EXPECT_EQ(route->legs[1].steps.back().instruction, "You have arrived at Port Hercule");
  ASSERT_EQ(route->waypoints.size(), 3u);
  EXPECT_FALSE(route->waypoints[0].completed);
  EXPECT_EQ(route->waypoints[0].name, "user");
  EXPECT_FALSE(route->waypoints[1].name);
  EXPECT_NEAR(route->distance, 160 + 40, 1.0);
  EXPECT_DOUBLE_EQ(route->cumulativeDistance.back(), route->distance);
}

TEST(PathFinder, MatchesAPlainDijkstraOnAGridWithOneWays) {
  // A 12 x 12 grid whose every third row is one-way and whose middle column is a faster road.
  nav::RoadGraphBuilder builder;
  constexpr int kSize = 12;
  std::vector<std::uint32_t> ids;
  for (int r = 0; r < kSize; ++r) {
    for (int c = 0; c < kSize; ++c)
      ids.push_back(builder.addNode({43.7 + r * 0.001, 7.4 + c * 0.0013 + (r % 2) * 0.0002}));
  }
  for (int r = 0; r < kSize; ++r) {
    for (int c = 0; c + 1 < kSize; ++c) {
      nav::RoadAttributes road;
      // Rows 0, 3, 6 and 9 are one-way: the odd ones (3 and 9) run forward along increasing
      // column, and the even ones (0 and 6) run backward.
      road.oneWay = r % 3 == 0 ? (r % 2 ? geo::OneWay::forward : geo::OneWay::backward) : geo::OneWay::no;
      builder.addRoad({ids[r * kSize + c], ids[r * kSize + c + 1]}, road);
    }
  }
  for (int c = 0; c < kSize; ++c) {
    for (int r = 0; r + 1 < kSize; ++r) {
      nav::RoadAttributes road;
      // Column 6 is primary and every other column is residential.
      road.roadClass = c == kSize / 2 ? geo::RoadClass::primary : geo::RoadClass::residential;
      builder.addRoad({ids[r * kSize + c], ids[(r + 1) * kSize + c]}, road);
    }
  }
  const auto graph = builder.build();
  nav::PathFinder finder(*graph);
  // A fixed seed makes the 300 pairs the same on every run.
  std::mt19937 random(7);
  // Junction ids run from 0 to nodeCount - 1, here 143.
  std::uniform_int_distribution<nav::NodeId> node(0, static_cast<nav::NodeId>(graph->nodeCount() - 1));
  for (int i = 0; i < 300; ++i) {
    const nav::NodeId from = node(random), to = node(random);
    // Equal pairs are skipped, since the search works between distinct junctions.
    if (from == to) continue;
    std::vector<nav::ArcPosition> origins, destinations;
    // Positions at 0.0 along each arc leaving `from` and at 1.0 along each arc into `to` make the
    // finder start and end at the two junctions, as the reference does.
    for (nav::ArcId arc : graph->outArcs(from)) origins.push_back({arc, 0.0});
    for (nav::ArcId arc : graph->inArcs(to)) destinations.push_back({arc, 1.0});
    const auto path = finder.find(origins, destinations);
    const auto expected = navtest::referenceFastestPath(*graph, from, to);
    ASSERT_EQ(path.has_value(), expected.has_value());
    // Times must agree within a millisecond. Paths of equal time may differ, so only their end
    // junctions are checked.
    EXPECT_NEAR(path->cost, expected->seconds, 1e-3) << from << " -> " << to;
    EXPECT_EQ(graph->arc(path->arcs.front()).from, from);
    EXPECT_EQ(graph->arc(path->arcs.back()).to, to);
  }
}

}  // namespace
