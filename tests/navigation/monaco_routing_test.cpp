#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "kits/geo/region.h"
#include "kits/navigation/router.h"
#include "platform/location/geodesy.h"
#include "reference_paths.h"

namespace {

using location::Coordinate;

// Well-known places of Monaco, each a few metres from a street.
const std::map<std::string, Coordinate> kPlaces = {
    {"casino", {43.73936, 7.42765}},      {"port", {43.73493, 7.42094}},
    {"stadium", {43.72775, 7.41556}},     {"palace", {43.73130, 7.42010}},
    {"larvotto", {43.74460, 7.43420}},    {"station", {43.73880, 7.41990}},
    {"hospital", {43.73650, 7.41540}},    {"jardin", {43.73150, 7.41270}},
};

class MonacoRouting : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    region_ = geo::Region::shared();
    ASSERT_FALSE(region_->roads().empty()) << geo::Region::sharedLoadError();
    graph_ = nav::RoadGraph::fromRegion(*region_);
    router_ = std::make_unique<nav::Router>(graph_);
  }
  static void TearDownTestSuite() { router_.reset(); }

  static nav::RoutingResult route(Coordinate from, Coordinate to) {
    return router_->calculate(nav::RouteOptions({nav::Waypoint(from, std::nullopt, "user"), nav::Waypoint(to)}));
  }

  static inline std::shared_ptr<const geo::Region> region_;
  static inline std::shared_ptr<const nav::RoadGraph> graph_;
  static inline std::unique_ptr<nav::Router> router_;
};

// Every piece of a one-way road, keyed by its two ends in the allowed order, read from the region
// itself rather than from the graph.
std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> forbiddenSteps(const geo::Region& region) {
  std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> forbidden;
  for (const geo::Road& road : region.roads()) {
    if (!road.drivable() || road.oneWay == geo::OneWay::no) continue;
    for (std::size_t i = 0; i + 1 < road.nodes.size(); ++i) {
      auto a = region.nodes()[road.nodes[i]].coordinate, b = region.nodes()[road.nodes[i + 1]].coordinate;
      if (road.oneWay == geo::OneWay::backward) std::swap(a, b);
      forbidden.insert({{b.latitude, b.longitude}, {a.latitude, a.longitude}});
    }
  }
  return forbidden;
}

TEST_F(MonacoRouting, RoutesKeepToOneWayStreetsAndTheirReversesDiffer) {
  const auto forbidden = forbiddenSteps(*region_);
  ASSERT_GT(forbidden.size(), 100u);
  int differing = 0;
  for (const auto& [fromName, from] : kPlaces) {
    for (const auto& [toName, to] : kPlaces) {
      if (fromName == toName) continue;
      const auto result = route(from, to);
      ASSERT_TRUE(std::holds_alternative<nav::RouteSet>(result)) << fromName << " -> " << toName;
      const auto& route = *std::get<nav::RouteSet>(result).mainRoute();
      for (std::size_t i = 0; i + 1 < route.geometry.size(); ++i) {
        const auto& a = route.geometry[i];
        const auto& b = route.geometry[i + 1];
        EXPECT_FALSE(forbidden.count({{a.latitude, a.longitude}, {b.latitude, b.longitude}}))
            << fromName << " -> " << toName << " drives against a one-way street at " << a.latitude << ","
            << a.longitude;
      }
      const auto reverse = std::get<nav::RouteSet>(this->route(to, from)).mainRoute();
      if (std::abs(reverse->distance - route.distance) > 0.1 * route.distance) ++differing;
    }
  }
  EXPECT_GT(differing, 4);
}

TEST_F(MonacoRouting, TimesAndLengthsMatchAPlainDijkstra) {
  std::mt19937 random(11);
  std::uniform_int_distribution<nav::NodeId> node(0, static_cast<nav::NodeId>(graph_->nodeCount() - 1));
  int compared = 0;
  for (int i = 0; i < 200; ++i) {
    const nav::NodeId from = node(random), to = node(random);
    const auto expected = navtest::referenceFastestPath(*graph_, from, to);
    const auto departs = graph_->outArcs(from), arrives = graph_->inArcs(to);
    const bool usable = std::any_of(departs.begin(), departs.end(), [](nav::ArcId a) { return graph_->leadsToMainNetwork(a); }) &&
                        std::any_of(arrives.begin(), arrives.end(), [](nav::ArcId a) { return graph_->reachedFromMainNetwork(a); });
    if (!expected || !usable || location::distanceMeters(graph_->coordinate(from), graph_->coordinate(to)) < 50) continue;
    const auto result = route(graph_->coordinate(from), graph_->coordinate(to));
    ASSERT_TRUE(std::holds_alternative<nav::RouteSet>(result)) << std::get<nav::RoutingError>(result).localizedDescription();
    const auto& main = *std::get<nav::RouteSet>(result).mainRoute();
    // Junctions can share a position with another junction (bridges): allow a few seconds.
    EXPECT_NEAR(main.expectedTravelTime, expected->seconds, std::max(3.0, 0.01 * expected->seconds)) << from << " -> " << to;
    EXPECT_NEAR(main.distance, expected->metres, std::max(20.0, 0.03 * expected->metres)) << from << " -> " << to;
    ++compared;
  }
  EXPECT_GT(compared, 150);
}

TEST_F(MonacoRouting, DocumentedErrorsAndAlternatives) {
  const auto sea = route(kPlaces.at("port"), {43.7200, 7.4400});
  ASSERT_TRUE(std::holds_alternative<nav::RoutingError>(sea));
  EXPECT_EQ(std::get<nav::RoutingError>(sea).localizedDescription(), "No road near the destination");
  const auto same = route(kPlaces.at("casino"), kPlaces.at("casino"));
  ASSERT_TRUE(std::holds_alternative<nav::RoutingError>(same));
  EXPECT_EQ(std::get<nav::RoutingError>(same).code, nav::RoutingError::Code::sameOriginAndDestination);

  const auto across = route(kPlaces.at("stadium"), kPlaces.at("larvotto"));
  ASSERT_TRUE(std::holds_alternative<nav::RouteSet>(across));
  const auto& set = std::get<nav::RouteSet>(across);
  EXPECT_GT(set.mainRoute()->distance, 2000);
  EXPECT_FALSE(set.alternatives().empty());
  for (const auto& alternative : set.alternatives()) {
    EXPECT_NE(alternative.route->geometry, set.mainRoute()->geometry);
    EXPECT_LE(alternative.route->expectedTravelTime, set.mainRoute()->expectedTravelTime * nav::Router::kAlternativeMaxStretch + 1);
  }
  // Steps read as directions and cover the whole route.
  const auto& steps = set.mainRoute()->legs.front().steps;
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps.front().instruction.rfind("Head ", 0), 0u);
  double total = 0;
  for (const auto& step : steps) total += step.distance;
  EXPECT_NEAR(total, set.mainRoute()->distance, 0.5);
}

}  // namespace
