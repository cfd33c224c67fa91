/*
 * Runs the router on the shared Monaco region. A fixture loads the region once per suite, builds a
 * road graph and a router from it, and every test routes through the static `route` helper.
 * Several tests take their rules from the region's own roads and restrictions rather than from the
 * graph: one-way pieces, forbidden moves through restricted junctions and destination-only zones.
 * A graph that lost a rule would therefore still fail them. Other tests compare times and lengths
 * with a reference fastest path, check that the prepared region carries landmarks, and check the
 * documented errors, alternatives and step texts.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <tuple>

#include "kits/geo/region.h"
#include "kits/navigation/router.h"
#include "platform/location/geodesy.h"
#include "reference_paths.h"

namespace {

using location::Coordinate;

// Well-known places of Monaco, each a few metres from a street.
const std::map<std::string, Coordinate> kPlaces = {
    {"casino", {43.73936, 7.42765}},   {"port", {43.73493, 7.42094}},     {"stadium", {43.72775, 7.41556}},
    {"palace", {43.73130, 7.42010}},   {"larvotto", {43.74460, 7.43420}}, {"station", {43.73880, 7.41990}},
    {"hospital", {43.73650, 7.41540}}, {"jardin", {43.73150, 7.41270}},
};

// Suite fixture whose state is static, so the region, graph and router are built once and shared
// by every test below.
class MonacoRouting : public ::testing::Test {
 protected:
  // Runs once before the first test. If the region has no roads, the assertion returns from this
  // function before `graph_` and `router_` are set.
  static void SetUpTestSuite() {
    region_ = geo::Region::shared();
    ASSERT_FALSE(region_->roads().empty()) << geo::Region::sharedLoadError();
    graph_ = nav::RoadGraph::fromRegion(*region_);
    router_ = std::make_unique<nav::Router>(graph_);
  }
  // Only the router is released here; the region and graph stay held by their static pointers.
  static void TearDownTestSuite() { router_.reset(); }

  // Every route in this file has exactly two waypoints, and only the origin carries the name
  // "user". Results are either a RouteSet or a RoutingError.
  static nav::RoutingResult route(Coordinate from, Coordinate to) {
    return router_->calculate(
        nav::RouteOptions({nav::Waypoint(from, std::nullopt, "user"), nav::Waypoint(to)}));
  }

  // Static inline members, so no out-of-class definitions are needed and all tests see the same
  // objects.
  static inline std::shared_ptr<const geo::Region> region_;
  static inline std::shared_ptr<const nav::RoadGraph> graph_;
  static inline std::unique_ptr<nav::Router> router_;
};

// Every piece of a one-way road, keyed by its two ends in the allowed order, read from the region
// itself rather than from the graph.
std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> forbiddenSteps(
    const geo::Region& region) {
  // Keys are exact coordinate pairs, so a route can only match a piece if its geometry reuses the
  // region's node coordinates unchanged.
  std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> forbidden;
  for (const geo::Road& road : region.roads()) {
    // Two-way roads and roads a car may not drive add nothing.
    if (!road.drivable() || road.oneWay == geo::OneWay::no) continue;
    for (std::size_t i = 0; i + 1 < road.nodes.size(); ++i) {
      auto a = region.nodes()[road.nodes[i]].coordinate, b = region.nodes()[road.nodes[i + 1]].coordinate;
      // After the swap, a→b is always the allowed direction, whichever way the road is tagged.
      if (road.oneWay == geo::OneWay::backward) std::swap(a, b);
      // The reverse step is the one stored. For example, a forward road through P then Q stores
      // {Q, P}, and a backward road through P then Q stores {P, Q}.
      forbidden.insert({{b.latitude, b.longitude}, {a.latitude, a.longitude}});
    }
  }
  return forbidden;
}

TEST_F(MonacoRouting, RoutesKeepToOneWayStreetsAndTheirReversesDiffer) {
  const auto forbidden = forbiddenSteps(*region_);
  // Guards against an empty or tiny set, which would let every route pass.
  ASSERT_GT(forbidden.size(), 100u);
  int differing = 0;
  // Every ordered pair of the eight places: 56 routes, and 56 reverse routes.
  for (const auto& [fromName, from] : kPlaces) {
    for (const auto& [toName, to] : kPlaces) {
      if (fromName == toName) continue;
      const auto result = route(from, to);
      ASSERT_TRUE(std::holds_alternative<nav::RouteSet>(result)) << fromName << " -> " << toName;
      const auto& route = *std::get<nav::RouteSet>(result).mainRoute();
      // Only steps between two region nodes can match a key. The route's first and last partial
      // pieces begin or end off a node and never match.
      for (std::size_t i = 0; i + 1 < route.geometry.size(); ++i) {
        const auto& a = route.geometry[i];
        const auto& b = route.geometry[i + 1];
        EXPECT_FALSE(forbidden.count({{a.latitude, a.longitude}, {b.latitude, b.longitude}}))
            << fromName << " -> " << toName << " drives against a one-way street at " << a.latitude << ","
            << a.longitude;
      }
      // `this->` reaches the fixture's helper, because the local `route` reference above hides the
      // name.
      const auto reverse = std::get<nav::RouteSet>(this->route(to, from)).mainRoute();
      // A pair counts as differing when the lengths differ by more than a tenth of the forward
      // one. For example, 1000 m forward and 1150 m back counts; 1000 m and 1080 m does not.
      if (std::abs(reverse->distance - route.distance) > 0.1 * route.distance) ++differing;
    }
  }
  // One-way streets must make more than four of the 56 pairs asymmetric.
  EXPECT_GT(differing, 4);
}

using Point = std::pair<double, double>;
// Turns a coordinate into a plain pair so that exact positions can serve as set and map keys.
Point key(const Coordinate& c) {
  return {c.latitude, c.longitude};
}

// What the region's own tags forbid, read from the region rather than from the graph: moves
// through a restricted junction (previous point, junction, next point) and the pieces of
// destination-only roads (both orders).
struct TaggedRules {
  // Each entry is (previous point, junction, next point), built only for restrictions that have a
  // via node.
  std::set<std::tuple<Point, Point, Point>> forbiddenMoves;
  std::map<std::pair<Point, Point>, int> destinationOnly;  // piece -> zone

  // Builds both tables at once. Turn rules come first; the destination-only zones are then found
  // by a flood fill over road pieces.
  explicit TaggedRules(const geo::Region& region) {
    // Maps a node index to its exact coordinate key.
    const auto point = [&](geo::NodeIndex n) { return key(region.nodes()[n].coordinate); };
    // The nodes next to `via` along a road.
    const auto besides = [&](const geo::Road& road, geo::NodeIndex via) {
      // A road that passes through `via` twice yields neighbours for each pass. When `via` is an
      // end of the road, it yields a single neighbour.
      std::vector<Point> points;
      for (std::size_t i = 0; i < road.nodes.size(); ++i) {
        if (road.nodes[i] != via) continue;
        if (i > 0) points.push_back(point(road.nodes[i - 1]));
        if (i + 1 < road.nodes.size()) points.push_back(point(road.nodes[i + 1]));
      }
      return points;
    };
    // Each restriction can forbid several moves, one for every neighbour on the from road.
    for (const geo::TurnRestriction& r : region.turnRestrictions()) {
      if (!r.viaNode) continue;  // Monaco has none along via roads; the road rules tests draw them
      // Points reachable from the junction along the to road; these are the lawful exits of an
      // "only" restriction.
      const auto into = besides(region.roads()[r.to], *r.viaNode);
      for (const Point& from : besides(region.roads()[r.from], *r.viaNode)) {
        // A "no" restriction forbids exactly the moves into the to road's neighbours.
        if (r.kind == geo::TurnRestriction::Kind::no) {
          for (const Point& to : into) forbiddenMoves.insert({from, point(*r.viaNode), to});
          continue;
        }
        // An "only" restriction forbids every neighbour of the junction on any road, except the to
        // road's and the point just come from. For example, at a cross arriving from W with only S
        // allowed, W→N and W→E are forbidden. W→W is skipped by the `to != from` test, and the set
        // removes duplicates.
        for (const geo::Road& road : region.roads()) {
          for (const Point& to : besides(road, *r.viaNode)) {
            if (to != from && std::find(into.begin(), into.end(), to) == into.end()) {
              forbiddenMoves.insert({from, point(*r.viaNode), to});
            }
          }
        }
      }
    }
    // Destination-only pieces join into zones at nodes no open road passes through.
    std::set<geo::NodeIndex> open;
    // Nodes on any road with full car access; zones may not be joined through these.
    for (const geo::Road& road : region.roads()) {
      if (road.carAccess == geo::CarAccess::yes) open.insert(road.nodes.begin(), road.nodes.end());
    }
    // Indexes pieces by both end nodes, so the flood fill can find each piece's neighbours.
    std::map<geo::NodeIndex, std::vector<std::size_t>> piecesAt;
    std::vector<std::pair<geo::NodeIndex, geo::NodeIndex>> pieces;
    for (const geo::Road& road : region.roads()) {
      if (road.carAccess != geo::CarAccess::destination) continue;
      for (std::size_t i = 0; i + 1 < road.nodes.size(); ++i) {
        for (geo::NodeIndex n : {road.nodes[i], road.nodes[i + 1]}) piecesAt[n].push_back(pieces.size());
        pieces.push_back({road.nodes[i], road.nodes[i + 1]});
      }
    }
    // A value of -1 marks a piece with no zone yet. Each piece still unmarked when reached in
    // order starts a new zone, numbered from 0.
    std::vector<int> zoneOf(pieces.size(), -1);
    for (std::size_t start = 0, zones = 0; start < pieces.size(); ++start) {
      if (zoneOf[start] >= 0) continue;
      std::vector<std::size_t> todo{start};
      zoneOf[start] = static_cast<int>(zones++);
      while (!todo.empty()) {
        const auto [a, b] = pieces[todo.back()];
        todo.pop_back();
        for (geo::NodeIndex n : {a, b}) {
          // The fill stops at open nodes. Two destination-only pieces that meet where an open road
          // also passes therefore end up in different zones. For example, pieces (n1,n2) and
          // (n2,n3) get zones 0 and 1 if n2 is open, and share zone 0 if it is not.
          if (open.count(n)) continue;
          for (std::size_t next : piecesAt[n]) {
            if (zoneOf[next] < 0) {
              // `zoneOf[start]` is the zone just opened, so every piece reached from `start` joins
              // it.
              zoneOf[next] = zoneOf[start];
              todo.push_back(next);
            }
          }
        }
      }
    }
    // Both orders are stored, so a route's piece is found whichever way it is driven.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      destinationOnly[{point(pieces[i].first), point(pieces[i].second)}] = zoneOf[i];
      destinationOnly[{point(pieces[i].second), point(pieces[i].first)}] = zoneOf[i];
    }
  }

  // Failures of a route: forbidden moves, and destination-only roads of a zone that holds neither
  // end (the first and last pieces start or stop between nodes, so the second ones count too).
  std::vector<std::string> breaches(const nav::Route& route) const {
    // Each breach is a readable message with the position where it happened.
    std::vector<std::string> found;
    const auto& g = route.geometry;
    // Slides over each triple of consecutive points.
    for (std::size_t i = 0; i + 2 < g.size(); ++i) {
      if (forbiddenMoves.count({key(g[i]), key(g[i + 1]), key(g[i + 2])})) {
        found.push_back("forbidden turn at " + std::to_string(g[i + 1].latitude) + "," +
                        std::to_string(g[i + 1].longitude));
      }
    }
    // Zones may be used where the route starts or ends in them: its first or last pieces.
    const auto zoneAt = [&](std::size_t i) {
      // Returns the zone of the piece from point i to point i+1, or -1 if that piece is not
      // destination-only.
      const auto it = destinationOnly.find({key(g[i]), key(g[i + 1])});
      return it == destinationOnly.end() ? -1 : it->second;
    };
    // Number of pieces: one fewer than the number of points.
    const std::size_t pieces = g.size() - 1;
    std::set<int> endZones;
    // `pieces - 2` wraps round as an unsigned number when fewer than two pieces exist, and `i <
    // pieces` drops it. For example, with one piece the indices 0, 1, huge and 0 leave only piece
    // 0.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, pieces - 2, pieces - 1}) {
      if (i < pieces && zoneAt(i) >= 0) endZones.insert(zoneAt(i));
    }
    for (std::size_t i = 0; i < pieces; ++i) {
      // A destination-only piece is a breach unless its zone holds one of the route's ends.
      if (zoneAt(i) >= 0 && !endZones.count(zoneAt(i))) {
        found.push_back("through a destination-only road at " + std::to_string(g[i].latitude) + "," +
                        std::to_string(g[i].longitude));
      }
    }
    return found;
  }
};

TEST_F(MonacoRouting, RoutesMakeNoForbiddenTurnAndPassThroughNoDestinationOnlyRoad) {
  const TaggedRules rules(*region_);
  // Both minimums keep the test from passing on empty tables.
  ASSERT_GT(rules.forbiddenMoves.size(), 20u);
  ASSERT_GT(rules.destinationOnly.size(), 50u);
  // Starts with the 56 ordered pairs of places.
  std::vector<std::pair<Coordinate, Coordinate>> pairs;
  for (const auto& [fromName, from] : kPlaces) {
    for (const auto& [toName, to] : kPlaces) {
      if (fromName != toName) pairs.push_back({from, to});
    }
  }
  // Both sides of every restricted junction, and random junctions.
  for (const geo::TurnRestriction& r : region_->turnRestrictions()) {
    // Skips restrictions without a via node, matching the TaggedRules constructor.
    if (!r.viaNode) continue;
    const auto& from = region_->roads()[r.from].nodes;
    const auto& to = region_->roads()[r.to].nodes;
    const Coordinate via = region_->nodes()[*r.viaNode].coordinate;
    // Midpoint between the junction and its neighbour on a road: the neighbour before it, or the
    // one after it when the junction is the road's first node. Routing between such points on the
    // from and to roads has to decide at the restricted junction.
    const auto near = [&](std::span<const geo::NodeIndex> nodes) {
      const auto at = std::find(nodes.begin(), nodes.end(), *r.viaNode);
      const auto other = at == nodes.begin() ? at + 1 : at - 1;
      return location::interpolate(via, region_->nodes()[*other].coordinate, 0.5);
    };
    pairs.push_back({near(from), near(to)});
  }
  // Fills the list up to 300 pairs with random junctions. A pair may coincide or be unroutable;
  // such results are skipped below.
  std::mt19937 random(3);
  std::uniform_int_distribution<nav::NodeId> node(0, static_cast<nav::NodeId>(graph_->nodeCount() - 1));
  while (pairs.size() < 300)
    pairs.push_back({graph_->coordinate(node(random)), graph_->coordinate(node(random))});

  int routed = 0;
  for (const auto& [from, to] : pairs) {
    const auto result = route(from, to);
    // Errors are allowed here; only routes that were produced are checked.
    if (!std::holds_alternative<nav::RouteSet>(result)) continue;
    ++routed;
    // Alternatives must keep the same rules as the main route.
    for (const auto& route : std::get<nav::RouteSet>(result).allRoutes()) {
      for (const std::string& breach : rules.breaches(*route)) {
        ADD_FAILURE() << from.latitude << "," << from.longitude << " -> " << to.latitude << ","
                      << to.longitude << ": " << breach;
      }
    }
  }
  // More than 250 of the 300 pairs must be routable.
  EXPECT_GT(routed, 250);
}

TEST_F(MonacoRouting, NoLeftTurnAtRelation4799601) {
  const auto& restrictions = region_->turnRestrictions();
  const auto relation = std::find_if(restrictions.begin(), restrictions.end(),
                                     [](const geo::TurnRestriction& r) { return r.osmId == 4799601; });
  // The relation must exist in the region, and its tags must match the values checked below.
  ASSERT_NE(relation, restrictions.end());
  EXPECT_EQ(relation->kind, geo::TurnRestriction::Kind::no);
  ASSERT_TRUE(relation->viaNode.has_value());
  EXPECT_EQ(region_->roads()[relation->from].osmId, 92627402);
  EXPECT_EQ(region_->roads()[relation->to].osmId, 65562952);
  EXPECT_EQ(region_->nodes()[*relation->viaNode].osmId, 1397731778);
  // From the node before the junction on the from road to the one after it on the to road.
  const auto& from = region_->roads()[relation->from].nodes;
  const auto& to = region_->roads()[relation->to].nodes;
  // The neighbour of the junction on a road: before it, or after it when the junction comes first.
  // Both `at[1]` and `at[-1]` need the junction to be on the road and the road to have at least
  // two nodes.
  const auto beside = [&](std::span<const geo::NodeIndex> nodes) {
    const auto at = std::find(nodes.begin(), nodes.end(), *relation->viaNode);
    return region_->nodes()[at == nodes.begin() ? at[1] : at[-1]].coordinate;
  };
  const Coordinate via = region_->nodes()[*relation->viaNode].coordinate;
  const Coordinate before = beside(from), after = beside(to);
  // Both ends are midpoints next to the junction, so the shortest drive would be the forbidden
  // move.
  const auto result = route(location::interpolate(via, before, 0.5), location::interpolate(via, after, 0.5));
  ASSERT_TRUE(std::holds_alternative<nav::RouteSet>(result));
  const auto& g = std::get<nav::RouteSet>(result).mainRoute()->geometry;
  // Looks for the exact before–via–after triple anywhere in the geometry.
  for (std::size_t i = 0; i + 2 < g.size(); ++i) {
    EXPECT_FALSE(g[i] == before && g[i + 1] == via && g[i + 2] == after) << "turned left at the junction";
  }
  // The lawful way goes round: much longer than the 2 half-pieces of the forbidden turn.
  EXPECT_GT(std::get<nav::RouteSet>(result).mainRoute()->distance,
            location::distanceMeters(via, before) + location::distanceMeters(via, after));
}

TEST_F(MonacoRouting, CheminRomainServesOnlyItsOwnPlaces) {
  // Way 103078904, motor_vehicle=destination: a short cut between its two ends for through traffic.
  const auto& roads = region_->roads();
  const auto chemin =
      std::find_if(roads.begin(), roads.end(), [](const geo::Road& r) { return r.osmId == 103078904; });
  ASSERT_NE(chemin, roads.end());
  ASSERT_EQ(chemin->carAccess, geo::CarAccess::destination);
  // Only interior nodes count as using the road. Its two ends may be touched by routes that only
  // pass near it.
  std::set<Point> inside;
  for (std::size_t i = 1; i + 1 < chemin->nodes.size(); ++i)
    inside.insert(key(region_->nodes()[chemin->nodes[i]].coordinate));
  const auto uses = [&](const nav::Route& route) {
    return std::any_of(route.geometry.begin(), route.geometry.end(),
                       [&](const Coordinate& c) { return inside.count(key(c)) > 0; });
  };
  const Coordinate first = region_->nodes()[chemin->nodes.front()].coordinate;
  const Coordinate last = region_->nodes()[chemin->nodes.back()].coordinate;
  // Index size/2 lies strictly between the ends whenever the road has three or more nodes, so a
  // route to it ends inside the road's zone.
  const Coordinate middle = region_->nodes()[chemin->nodes[chemin->nodes.size() / 2]].coordinate;
  const auto through = route(first, last);
  ASSERT_TRUE(std::holds_alternative<nav::RouteSet>(through));
  // Neither the main route nor any alternative may cut through between the two ends.
  for (const auto& r : std::get<nav::RouteSet>(through).allRoutes()) EXPECT_FALSE(uses(*r)) << r->distance;
  double length = 0;
  for (std::size_t i = 0; i + 1 < chemin->nodes.size(); ++i) {
    length += location::distanceMeters(region_->nodes()[chemin->nodes[i]].coordinate,
                                       region_->nodes()[chemin->nodes[i + 1]].coordinate);
  }
  // The lawful way round must be more than twice the straight length of the road itself.
  EXPECT_GT(std::get<nav::RouteSet>(through).mainRoute()->distance, 2 * length);
  const auto into = route(first, middle);
  ASSERT_TRUE(std::holds_alternative<nav::RouteSet>(into));
  // With the destination inside the zone, the road may be used, and the fastest route uses it.
  EXPECT_TRUE(uses(*std::get<nav::RouteSet>(into).mainRoute()));
}

TEST_F(MonacoRouting, TimesAndLengthsMatchAPlainDijkstra) {
  std::mt19937 random(11);
  std::uniform_int_distribution<nav::NodeId> node(0, static_cast<nav::NodeId>(graph_->nodeCount() - 1));
  int compared = 0;
  for (int i = 0; i < 200; ++i) {
    // Random junction pairs are compared with the reference fastest path.
    const nav::NodeId from = node(random), to = node(random);
    const auto expected = navtest::referenceFastestPath(*graph_, from, to);
    const auto departs = graph_->outArcs(from), arrives = graph_->inArcs(to);
    // Pairs are kept only if some arc leaving `from` leads to the main network and some arc
    // arriving at `to` is reached from it. The router starts from coordinates rather than
    // junctions and may snap to other arcs.
    const bool usable = std::any_of(departs.begin(), departs.end(),
                                    [](nav::ArcId a) { return graph_->leadsToMainNetwork(a); }) &&
                        std::any_of(arrives.begin(), arrives.end(),
                                    [](nav::ArcId a) { return graph_->reachedFromMainNetwork(a); });
    // Also skips pairs with no reference path and pairs closer than 50 m.
    if (!expected || !usable ||
        location::distanceMeters(graph_->coordinate(from), graph_->coordinate(to)) < 50)
      continue;
    const auto result = route(graph_->coordinate(from), graph_->coordinate(to));
    // The message is only evaluated when the assertion fails, that is when the result holds a
    // RoutingError.
    ASSERT_TRUE(std::holds_alternative<nav::RouteSet>(result))
        << std::get<nav::RoutingError>(result).localizedDescription();
    const auto& main = *std::get<nav::RouteSet>(result).mainRoute();
    // Junctions can share a position with another junction (bridges): allow a few seconds.
    EXPECT_NEAR(main.expectedTravelTime, expected->seconds, std::max(3.0, 0.01 * expected->seconds))
        << from << " -> " << to;
    // The tolerance is the larger of 20 m and 3%. For example, a 1000 m reference allows 30 m.
    EXPECT_NEAR(main.distance, expected->metres, std::max(20.0, 0.03 * expected->metres))
        << from << " -> " << to;
    ++compared;
  }
  // More than 150 of the 200 draws must survive the filters.
  EXPECT_GT(compared, 150);
}

TEST_F(MonacoRouting, ThePreparedRegionBringsLandmarksForItsSearches) {
  // A region of a few thousand junctions is prepared with landmarks, so its searches are guided
  // like those of a large one.
  ASSERT_NE(region_->preparedFile(), nullptr);
  // The graph must take the landmarks from the prepared file instead of leaving them empty.
  EXPECT_NE(graph_->preparedLandmarks(), nullptr);
}

TEST_F(MonacoRouting, DocumentedErrorsAndAlternatives) {
  // A destination far from any road gives the error text checked here.
  const auto sea = route(kPlaces.at("port"), {43.7200, 7.4400});
  ASSERT_TRUE(std::holds_alternative<nav::RoutingError>(sea));
  EXPECT_EQ(std::get<nav::RoutingError>(sea).localizedDescription(), "No road near the destination");
  const auto same = route(kPlaces.at("casino"), kPlaces.at("casino"));
  ASSERT_TRUE(std::holds_alternative<nav::RoutingError>(same));
  // Identical ends give a coded error rather than an empty route.
  EXPECT_EQ(std::get<nav::RoutingError>(same).code, nav::RoutingError::Code::sameOriginAndDestination);

  const auto across = route(kPlaces.at("larvotto"), kPlaces.at("port"));
  ASSERT_TRUE(std::holds_alternative<nav::RouteSet>(across));
  const auto& set = std::get<nav::RouteSet>(across);
  // A long trip, over 2 km, so there is room for alternatives.
  EXPECT_GT(set.mainRoute()->distance, 2000);
  EXPECT_FALSE(set.alternatives().empty());
  for (const auto& alternative : set.alternatives()) {
    EXPECT_NE(alternative.route->geometry, set.mainRoute()->geometry);
    // Each alternative may take at most maxStretch times the main route's time, plus 1 s of slack.
    EXPECT_LE(alternative.route->expectedTravelTime,
              set.mainRoute()->expectedTravelTime * nav::Router::kAlternativeRules.maxStretch + 1);
  }
  // Steps read as directions and cover the whole route.
  const auto& steps = set.mainRoute()->legs.front().steps;
  ASSERT_GE(steps.size(), 3u);
  // `rfind` anchored at position 0 tests that the first instruction begins with "Head ".
  EXPECT_EQ(steps.front().instruction.rfind("Head ", 0), 0u);
  double total = 0;
  for (const auto& step : steps) total += step.distance;
  // Step distances must add up to the route's distance within half a metre.
  EXPECT_NEAR(total, set.mainRoute()->distance, 0.5);
}

}  // namespace
