#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "kits/geo/region.h"
#include "kits/navigation/landmarks.h"
#include "kits/navigation/path_finder.h"
#include "reference_paths.h"

namespace {

// A grid with random one-way streets, road classes and slightly bent rows, so turn costs and
// refused U-turns matter; with `rules`, some streets are destination-only and some junctions
// forbid a turn (or allow only one).
std::shared_ptr<const nav::RoadGraph> randomGrid(int size, unsigned seed, bool rules = false) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pick(0, 9);
  std::uniform_int_distribution<int> percent(0, 99);
  nav::RoadGraphBuilder builder;
  std::vector<std::uint32_t> ids;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      ids.push_back(
          builder.addNode({43.7 + r * 0.001 + (c % 3) * 0.0001, 7.4 + c * 0.0013 + (r % 2) * 0.0002}));
    }
  }
  std::vector<std::uint32_t> east(ids.size(), nav::kNoId), south(ids.size(), nav::kNoId);
  const auto road = [&](std::uint32_t a, std::uint32_t b) {
    nav::RoadAttributes attributes;
    const int oneWay = pick(random), roadClass = pick(random);
    attributes.oneWay = oneWay < 2   ? geo::OneWay::forward
                        : oneWay < 4 ? geo::OneWay::backward
                                     : geo::OneWay::no;
    attributes.roadClass = roadClass < 2   ? geo::RoadClass::primary
                           : roadClass < 4 ? geo::RoadClass::tertiary
                                           : geo::RoadClass::residential;
    attributes.destinationOnly = rules && percent(random) < 8;
    return builder.addRoad({a, b}, attributes);
  };
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c + 1 < size; ++c) east[r * size + c] = road(ids[r * size + c], ids[r * size + c + 1]);
  }
  for (int c = 0; c < size; ++c) {
    for (int r = 0; r + 1 < size; ++r) south[r * size + c] = road(ids[r * size + c], ids[(r + 1) * size + c]);
  }
  if (rules) {
    // From the street arriving from the west into the one leaving south (or only into it), at
    // the junction or one block further east.
    for (int r = 0; r + 1 < size; ++r) {
      for (int c = 1; c + 1 < size; ++c) {
        const int roll = percent(random);
        const std::uint32_t from = east[r * size + c - 1];
        if (roll < 15) {
          builder.addTurnRestriction(from, ids[r * size + c], south[r * size + c], roll < 3);
        } else if (roll >= 88) {
          builder.addTurnRestriction(from, std::vector<std::uint32_t>{east[r * size + c]},
                                     south[r * size + c + 1], roll >= 97);
        }
      }
    }
  }
  return builder.build();
}

// Whether a path keeps to the turn rules and enters zones only where an end lies.
void expectLawful(const nav::RoadGraph& graph, const nav::GraphPath& path, std::uint32_t originZone,
                  std::uint32_t destinationZone) {
  for (std::size_t k = 0; k < path.arcs.size(); ++k) {
    const std::uint32_t zone = graph.zone(path.arcs[k]);
    EXPECT_TRUE(zone == nav::kNoId || zone == originZone || zone == destinationZone)
        << "arc " << path.arcs[k];
    if (k > 0) {
      EXPECT_TRUE(nav::turnAllowed(graph, path.arcs[k - 1], path.arcs[k]));
    }
  }
}

// Calls `check` with random pairs of distinct junctions and the arcs leaving the first and
// entering the second.
template <typename Check>
void forRandomJunctionPairs(const nav::RoadGraph& graph, int pairs, unsigned seed, Check&& check) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<nav::NodeId> node(0, static_cast<nav::NodeId>(graph.nodeCount() - 1));
  for (int i = 0; i < pairs; ++i) {
    const nav::NodeId from = node(random), to = node(random);
    if (from == to) continue;
    std::vector<nav::ArcPosition> origins, destinations;
    for (nav::ArcId arc : graph.outArcs(from)) origins.push_back({arc, 0.0});
    for (nav::ArcId arc : graph.inArcs(to)) destinations.push_back({arc, 1.0});
    check(from, to, origins, destinations);
  }
}

// Routes random junction pairs with and without landmarks: both must match the reference time.
// Returns how many arcs the guided and the plain searches settled in all.
std::pair<std::size_t, std::size_t> compareSearches(const nav::RoadGraph& graph, int pairs, unsigned seed) {
  const nav::Landmarks landmarks(graph, 8);
  nav::PathFinder guided(graph, &landmarks), plain(graph);
  std::size_t guidedSettled = 0, plainSettled = 0;
  forRandomJunctionPairs(
      graph, pairs, seed,
      [&](nav::NodeId from, nav::NodeId to, const auto& origins, const auto& destinations) {
        const auto expected = navtest::referenceFastestPath(graph, from, to);
        const auto path = guided.find(origins, destinations);
        guidedSettled += guided.settledCount();
        const auto unguided = plain.find(origins, destinations);
        plainSettled += plain.settledCount();
        EXPECT_EQ(path.has_value(), expected.has_value()) << from << " -> " << to;
        EXPECT_EQ(unguided.has_value(), expected.has_value()) << from << " -> " << to;
        if (!path || !expected || !unguided) return;
        EXPECT_NEAR(path->cost, expected->seconds, 1e-3) << from << " -> " << to;
        EXPECT_NEAR(path->cost, unguided->cost, 1e-6) << from << " -> " << to;
        EXPECT_NEAR(nav::pathCost(graph, *path), path->cost, 1e-6);
        EXPECT_EQ(graph.arc(path->arcs.front()).from, from);
        EXPECT_EQ(graph.arc(path->arcs.back()).to, to);
        expectLawful(graph, *path, graph.zoneAt(origins[0]), graph.zoneAt(destinations[0]));
        expectLawful(graph, *unguided, graph.zoneAt(origins[0]), graph.zoneAt(destinations[0]));
      });
  return {guidedSettled, plainSettled};
}

TEST(LandmarkSearch, MatchesPlainSearchOnARandomGridWithOneWays) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const auto graph = randomGrid(30, seed);
    const auto [guided, plain] = compareSearches(*graph, 150, seed);
    EXPECT_LT(guided, plain) << "seed " << seed;
  }
}

TEST(LandmarkSearch, TurnRestrictionsAndDestinationZonesHoldInEverySearch) {
  // Bounds ignore both rules: they only take moves away, so the bounds stay below every real time.
  for (unsigned seed : {4u, 5u}) {
    const auto graph = randomGrid(30, seed, true);
    const auto [guided, plain] = compareSearches(*graph, 150, seed);
    EXPECT_LT(guided, plain) << "seed " << seed;
  }
}

TEST(LandmarkSearch, MatchesPlainSearchOnMonaco) {
  const auto region = geo::Region::shared();
  ASSERT_FALSE(region->roads().empty()) << geo::Region::sharedLoadError();
  const auto graph = nav::RoadGraph::fromRegion(*region);
  const auto [guided, plain] = compareSearches(*graph, 200, 11);
  EXPECT_LT(guided, plain);
}

TEST(LandmarkSearch, MidArcEndsStayExact) {
  // Ends part-way along arcs, on both directions of a two-way road.
  const auto graph = randomGrid(25, 9);
  const nav::Landmarks landmarks(*graph, 8);
  nav::PathFinder guided(*graph, &landmarks), plain(*graph);
  std::mt19937 random(5);
  std::uniform_int_distribution<nav::ArcId> arc(0, static_cast<nav::ArcId>(graph->arcCount() - 1));
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  for (int i = 0; i < 200; ++i) {
    std::vector<nav::ArcPosition> origins{{arc(random), fraction(random)}};
    std::vector<nav::ArcPosition> destinations{{arc(random), fraction(random)}};
    if (const auto other = graph->reversed(origins[0])) origins.push_back(*other);
    if (const auto other = graph->reversed(destinations[0])) destinations.push_back(*other);
    const auto path = guided.find(origins, destinations);
    const auto expected = plain.find(origins, destinations);
    ASSERT_EQ(path.has_value(), expected.has_value());
    if (path) {
      EXPECT_NEAR(path->cost, expected->cost, 1e-6) << i;
    }
  }
}

// Alternatives from the main query's searches keep every rule on any graph: the fastest path is
// the one a plain search finds; each alternative is a connected, lawful path without loops, within
// the stretch, and shares at most the allowed part of its length with the paths before it.
// Returns how many queries got at least one alternative.
int checkAlternatives(const nav::RoadGraph& graph, const nav::Landmarks* landmarks, int pairs,
                      unsigned seed) {
  const nav::AlternativeRules rules;
  nav::PathFinder finder(graph, landmarks), plain(graph);
  int offered = 0;
  forRandomJunctionPairs(
      graph, pairs, seed,
      [&](nav::NodeId from, nav::NodeId to, const auto& origins, const auto& destinations) {
        const auto paths = finder.findWithAlternatives(origins, destinations, rules);
        const auto fastest = plain.find(origins, destinations);
        EXPECT_EQ(paths.empty(), !fastest.has_value());
        if (paths.empty() || !fastest) return;
        EXPECT_NEAR(paths[0].cost, fastest->cost, 1e-6) << from << " -> " << to;
        EXPECT_LE(paths.size(), rules.count + 1);
        offered += paths.size() > 1;
        for (std::size_t k = 1; k < paths.size(); ++k) {
          const nav::GraphPath& path = paths[k];
          SCOPED_TRACE(testing::Message() << from << " -> " << to << ", alternative " << k);
          EXPECT_LE(path.cost, rules.maxStretch * paths[0].cost + 1e-6);
          EXPECT_GE(path.cost, paths[k - 1].cost - 1e-6);
          EXPECT_NEAR(nav::pathCost(graph, path), path.cost, 1e-6);
          EXPECT_EQ(graph.arc(path.arcs.front()).from, from);
          EXPECT_EQ(graph.arc(path.arcs.back()).to, to);
          std::vector<nav::NodeId> junctions{from};
          double length = 0;
          for (std::size_t a = 0; a < path.arcs.size(); ++a) {
            const nav::Arc& arc = graph.arc(path.arcs[a]);
            if (a > 0) {
              EXPECT_EQ(graph.arc(path.arcs[a - 1]).to, arc.from);
            }
            junctions.push_back(arc.to);
            length += arc.length;
          }
          std::sort(junctions.begin(), junctions.end());
          EXPECT_EQ(std::adjacent_find(junctions.begin(), junctions.end()), junctions.end()) << "a loop";
          expectLawful(graph, path, graph.zoneAt(origins[0]), graph.zoneAt(destinations[0]));
          for (std::size_t earlier = 0; earlier < k; ++earlier) {
            std::set<nav::ArcId> on;
            for (nav::ArcId arc : paths[earlier].arcs) {
              on.insert(arc);
              if (graph.arc(arc).twin != nav::kNoId) on.insert(graph.arc(arc).twin);
            }
            double shared = 0;
            for (nav::ArcId arc : path.arcs) shared += on.contains(arc) ? graph.arc(arc).length : 0.0f;
            EXPECT_LE(shared, rules.maxShared * length + 1e-3) << "against " << earlier;
          }
        }
      });
  return offered;
}

TEST(AlternativeSearch, KeepsEveryRuleOnGridsAndMonaco) {
  for (unsigned seed : {21u, 22u}) {
    const auto graph = randomGrid(30, seed, seed == 22u);
    const nav::Landmarks landmarks(*graph, 8);
    EXPECT_GT(checkAlternatives(*graph, &landmarks, 100, seed), 80) << "seed " << seed;
    EXPECT_GT(checkAlternatives(*graph, nullptr, 100, seed), 80) << "seed " << seed;
  }
  const auto region = geo::Region::shared();
  ASSERT_FALSE(region->roads().empty()) << geo::Region::sharedLoadError();
  const auto graph = nav::RoadGraph::fromRegion(*region);
  const nav::Landmarks landmarks(*graph, 16);
  EXPECT_GT(checkAlternatives(*graph, &landmarks, 200, 23), 60);
}

}  // namespace
