/*
 * Tests the region read from the bundled Monaco extract: its road network and tags, turn
 * restrictions, areas, places, spatial queries, error reporting for damaged or missing files, and
 * how the shared region is configured. monaco() loads the extract once, and every test reads that
 * same Region, so no test may change it. findPlace and polygonContains are helpers over it. The
 * damaged-file test writes its copies into a temporary directory named after the process and
 * removes it at the end.
 */
#include "kits/geo/region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "kits/geo/osm/extract_reader.h"

namespace {

// VENDROSK_SOURCE_DIR anchors the path, so the data file is found whatever directory the test runs
// in.
std::string monacoPath() {
  return std::string(VENDROSK_SOURCE_DIR) + "/data/regions/monaco.osm.pbf";
}

// Loaded once for the whole suite: it is immutable.
const geo::Region& monaco() {
  // The function-local static reads the file on the first call only; every later test gets the
  // same Region back.
  static const auto result = geo::readExtract(monacoPath());
  EXPECT_TRUE(result) << result.error;
  return *result.region;
}

// Linear scan by exact name that returns the first match, so with duplicate names the earliest in
// places() wins; nullopt when none matches.
std::optional<geo::Place> findPlace(const std::string& name) {
  const auto places = monaco().places();
  auto it = std::find_if(places.begin(), places.end(), [&](const geo::Place& p) { return p.name == name; });
  if (it == places.end()) return std::nullopt;
  return *it;
}

// Even-odd ray test: a point is inside when it lies in the outer ring and in none of the inner
// rings (holes).
bool polygonContains(const geo::AreaPolygon& polygon, geo::WorldPoint p) {
  // Each edge that straddles p's y and crosses the horizontal ray to the right of p toggles
  // inside; e.g. for the closed unit square and p=(0.5,0.5), only the edge at x=1 counts, giving
  // one crossing and so inside.
  auto inRing = [&](std::span<const geo::WorldPoint> ring) {
    bool inside = false;
    // j trails i, starting at the last vertex, so the first edge checked joins the last point to
    // the first; in a closed ring that edge has zero length and is never counted.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
      if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
          p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
        inside = !inside;
    return inside;
  };
  if (!inRing(polygon.outer)) return false;
  // Any hole that contains the point excludes it even though the outer ring holds it.
  return std::none_of(polygon.inners.begin(), polygon.inners.end(), inRing);
}

}  // namespace

TEST(RegionTest, MonacoRoadsFormAConnectedNetworkWithTheirTags) {
  const auto& region = monaco();
  ASSERT_GT(region.roads().size(), 1000u);

  // Intersections: node indices shared between roads.
  std::unordered_map<geo::NodeIndex, int> uses;
  for (const auto& road : region.roads()) {
    // Every road needs at least two nodes to form a segment, and each node index must lie within
    // nodes().
    ASSERT_GE(road.nodes.size(), 2u);
    for (auto n : road.nodes) {
      ASSERT_LT(n, region.nodes().size());
      ++uses[n];
    }
  }
  // A node index used by more than one road counts as a junction; more than 1000 junctions means
  // the roads share nodes rather than each having its own copies.
  EXPECT_GT(std::count_if(uses.begin(), uses.end(), [](auto& u) { return u.second > 1; }), 1000);

  auto roadNamed = [&](const std::string& name) {
    const auto& roads = region.roads();
    return std::find_if(roads.begin(), roads.end(), [&](const geo::Road& r) { return r.name == name; });
  };
  auto charlotte = roadNamed("Boulevard Princesse Charlotte");
  ASSERT_NE(charlotte, region.roads().end());
  EXPECT_EQ(charlotte->roadClass, geo::RoadClass::primary);
  EXPECT_TRUE(charlotte->drivable());

  for (const auto& road : region.roads()) {
    // Only named roundabouts are checked, and each must carry some one-way direction.
    if (road.roundabout && !road.name.empty()) {
      EXPECT_NE(road.oneWay, geo::OneWay::no) << road.name;
    }
    // Footways and steps must never be drivable, whatever their other tags.
    if (road.roadClass == geo::RoadClass::footway || road.roadClass == geo::RoadClass::steps) {
      EXPECT_FALSE(road.drivable());
    }
  }
  EXPECT_TRUE(std::any_of(region.roads().begin(), region.roads().end(),
                          [](const geo::Road& r) { return r.oneWay == geo::OneWay::backward; }));
  EXPECT_TRUE(std::any_of(region.roads().begin(), region.roads().end(),
                          [](const geo::Road& r) { return r.maxSpeedKmh && *r.maxSpeedKmh == 50.0; }));
  // Car access, and the turn restrictions relations hold (27 in the extract, on roads it has).
  EXPECT_TRUE(std::any_of(region.roads().begin(), region.roads().end(), [](const geo::Road& r) {
    return r.name == "Chemin Romain" && r.carAccess == geo::CarAccess::destination;
  }));
  const auto& restrictions = region.turnRestrictions();
  // The bounds allow at most the 27 relations in the extract while leaving room for some to be
  // left out.
  EXPECT_GE(restrictions.size(), 20u);
  EXPECT_LE(restrictions.size(), 27u);
  for (const auto& r : restrictions) {
    // Every restriction kept must have a via node, and that node must lie on its from road, else
    // the turn it describes has no place to happen.
    ASSERT_TRUE(r.viaNode.has_value());
    const auto& from = region.roads()[r.from].nodes;
    EXPECT_NE(std::find(from.begin(), from.end(), *r.viaNode), from.end()) << r.osmId;
  }
  EXPECT_TRUE(std::any_of(restrictions.begin(), restrictions.end(),
                          [](const auto& r) { return r.kind == geo::TurnRestriction::Kind::only; }));
  // Node coordinates are those of the region (Monaco and its French neighbours).
  for (const auto& node : region.nodes()) {
    // The tolerances form a box around Monaco wide enough for the neighbouring French nodes in the
    // extract.
    ASSERT_NEAR(node.coordinate.latitude, 43.74, 0.1);
    ASSERT_NEAR(node.coordinate.longitude, 7.42, 0.15);
  }
}

TEST(RegionTest, MonacoNamesItsCountryAmongTheBordersItTouches) {
  // The extract also carries France's border relations, with only a few of their ways.
  EXPECT_EQ(monaco().countryCode(), "MC");
}

TEST(RegionTest, MonacoAreasCoverLandUseBuildingsAndTheSea) {
  const auto& region = monaco();
  std::unordered_map<geo::AreaClass, int> counts;
  for (const auto& area : region.areas()) {
    ++counts[area.areaClass];
    for (const auto& polygon : area.polygons) {
      // A closed ring repeats its first point, so the smallest valid ring, a triangle, has four
      // points, and the first and last must be equal.
      ASSERT_GE(polygon.outer.size(), 4u);
      ASSERT_EQ(polygon.outer.front(), polygon.outer.back());
    }
  }
  EXPECT_GT(counts[geo::AreaClass::building], 1000);
  EXPECT_GT(counts[geo::AreaClass::park], 0);
  EXPECT_GT(counts[geo::AreaClass::water], 0);
  EXPECT_TRUE(std::any_of(region.areas().begin(), region.areas().end(), [](const geo::Area& a) {
    // At least one building must carry a height or a level count for later use.
    return a.areaClass == geo::AreaClass::building && (a.heightMetres || a.levels);
  }));

  // Open water off Port Hercule is sea; the Prince's Palace on the Rock is not.
  const geo::Area& sea = region.areas().front();
  ASSERT_EQ(sea.name, "sea");
  auto inSea = [&](location::Coordinate c) {
    return std::any_of(sea.polygons.begin(), sea.polygons.end(),
                       [&](const geo::AreaPolygon& p) { return polygonContains(p, geo::toWorld(c)); });
  };
  // The first point lies in open water; the other two are on land and must fall outside every sea
  // polygon.
  EXPECT_TRUE(inSea({43.7330, 7.4300}));
  EXPECT_FALSE(inSea({43.7313, 7.4197}));
  EXPECT_FALSE(inSea({43.7397, 7.4270}));
}

TEST(RegionTest, PlacesCarryCategoryAndAddress) {
  const auto casino = findPlace("Casino de Monte Carlo");
  ASSERT_TRUE(casino);
  EXPECT_EQ(casino->kind, geo::PlaceKind::poi);
  EXPECT_EQ(casino->categoryKey, "amenity");
  EXPECT_EQ(casino->categoryValue, "casino");
  EXPECT_NEAR(casino->coordinate.latitude, 43.7392, 0.001);
  EXPECT_NEAR(casino->coordinate.longitude, 7.4287, 0.001);

  const auto bar = findPlace("Stars n Bars");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->address.street, "Quai Antoine 1er");
  EXPECT_EQ(bar->address.houseNumber, "6");
  EXPECT_EQ(bar->address.postcode, "98000");
  EXPECT_EQ(bar->address.city, "Monaco");

  const auto monteCarlo = findPlace("Monte-Carlo");
  ASSERT_TRUE(monteCarlo);
  EXPECT_EQ(monteCarlo->kind, geo::PlaceKind::settlement);
  EXPECT_TRUE(std::any_of(monaco().places().begin(), monaco().places().end(), [](const geo::Place& p) {
    return p.kind == geo::PlaceKind::address && p.name.empty();
  }));
}

TEST(RegionTest, SpatialQueriesMatchABruteForceScan) {
  const auto& region = monaco();
  struct Case {
    location::Coordinate southWest, northEast;
  };
  const Case cases[] = {
      {{43.7380, 7.4250}, {43.7420, 7.4310}},  // Casino square
      {{43.7300, 7.4150}, {43.7330, 7.4200}},  // the Rock
      {{43.7000, 7.3000}, {43.8000, 7.5000}},  // everything
      {{10.0, 10.0}, {10.1, 10.1}},            // far away
  };
  for (const auto& c : cases) {
    // The box is built from the two converted corners; the far-away case must give three empty
    // results.
    const auto box = geo::WorldBox::around(geo::toWorld(c.southWest), geo::toWorld(c.northEast));
    std::vector<geo::RoadIndex> roads, areas, places;
    // The expected indices are pushed in ascending order, so roadsIn, areasIn and placesIn must
    // return sorted results for the vectors to compare equal.
    for (std::size_t i = 0; i < region.roads().size(); ++i)
      if (region.roads()[i].bounds.intersects(box)) roads.push_back(static_cast<geo::RoadIndex>(i));
    for (std::size_t i = 0; i < region.areas().size(); ++i)
      if (region.areas()[i].bounds.intersects(box)) areas.push_back(static_cast<geo::AreaIndex>(i));
    for (std::size_t i = 0; i < region.places().size(); ++i)
      if (box.contains(region.places()[i].world)) places.push_back(static_cast<geo::PlaceIndex>(i));
    EXPECT_EQ(region.roadsIn(box), roads);
    EXPECT_EQ(region.areasIn(box), areas);
    EXPECT_EQ(region.placesIn(box), places);
  }
}

// Damaged copies of the Monaco file must come back as an error naming the file, never an abort.
TEST(RegionTest, DamagedFilesReportAnErrorNamingTheFile) {
  std::ifstream in(monacoPath(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size check keeps the offsets 200 and size-100 valid and well apart from the midpoint.
  ASSERT_GT(bytes.size(), 100000u);

  auto flipped = [&](std::size_t at) {
    std::string copy = bytes;
    // XOR with a nonzero mask always changes the byte, so each flipped copy differs from the
    // original in exactly one place.
    copy[at] = static_cast<char>(copy[at] ^ 0x5a);
    return copy;
  };
  // The process id in the directory name keeps parallel test runs from overwriting each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("vendrosk-geo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    std::string name;
    std::string content;
  };
  const Case cases[] = {
      {"zero-length.osm.pbf", ""},
      {"truncated-half.osm.pbf", bytes.substr(0, bytes.size() / 2)},
      {"truncated-header.osm.pbf", bytes.substr(0, 10)},
      {"flipped-middle.osm.pbf", flipped(bytes.size() / 2)},
      {"flipped-early.osm.pbf", flipped(200)},
      {"flipped-late.osm.pbf", flipped(bytes.size() - 100)},
      {"not-osm.osm.pbf", std::string(4096, 'x')},
  };
  for (const auto& c : cases) {
    const auto path = (dir / c.name).string();
    // The temporary stream is flushed and closed at the end of this statement, before readExtract
    // opens the file.
    std::ofstream(path, std::ios::binary) << c.content;
    const auto result = geo::readExtract(path);
    EXPECT_FALSE(result) << c.name;
    // Each failure message must contain the full path, so a user can tell which file was bad.
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  }
  const auto missing = (dir / "missing.osm.pbf").string();
  EXPECT_NE(geo::readExtract(missing).error.find(missing), std::string::npos);
  std::filesystem::remove_all(dir);
}

// Extracts whose tags hold a NUL byte inside a key or value, on which the decoder's tag lists
// would be read past their end: refused in the process that reads them, with the object named.
TEST(RegionTest, AnExtractWithSplitTagStringsIsRefusedWithoutReadingPastItsTags) {
  const auto crasher =
      std::filesystem::path(VENDROSK_SOURCE_DIR) / "tests/geo/fixtures/region-tag-overflow-9k.osm.pbf";
  const auto result = geo::readExtract(crasher.string());
  EXPECT_FALSE(result);
  // rfind with position 0 only matches at the start, so this checks the error begins with the path
  // and the fixed wording.
  EXPECT_EQ(result.error.rfind(crasher.string() + ": could not be read: damaged tags in ", 0), 0u)
      << result.error;
}

TEST(RegionTest, SharedRegionLoadsOnceFromTheConfiguredPath) {
  const char* env = std::getenv("VENDROSK_REGION");
  // A nonempty VENDROSK_REGION overrides the default Monaco path; an unset or empty one does not.
  const std::string expected = env && *env ? env : monacoPath();
  EXPECT_EQ(geo::Region::sharedPath(), expected);
  auto first = geo::Region::shared();
  EXPECT_EQ(geo::Region::sharedLoadError(), "");
  EXPECT_EQ(first->path(), expected);
  // Changing the path after shared() has loaded is ignored, as the checks at the end confirm.
  geo::Region::setSharedPath("/elsewhere.osm.pbf");  // too late: already loaded
  const char* separate[] = {"vendrosk", "--region", "/a.osm.pbf"};
  // Both "--region X" and "--region=X" are accepted, and with several the last one wins.
  EXPECT_EQ(geo::Region::configureFromArguments(3, separate), "/a.osm.pbf");
  const char* joined[] = {"vendrosk", "--region=/b.osm.pbf", "--verbose", "--region=/c.osm.pbf"};
  EXPECT_EQ(geo::Region::configureFromArguments(4, joined), "/c.osm.pbf");
  const char* none[] = {"vendrosk", "--verbose", "--region"};
  // A trailing "--region" with no value gives nullopt rather than an empty path.
  EXPECT_EQ(geo::Region::configureFromArguments(3, none), std::nullopt);
  // None of the calls above replaced the region already loaded: shared() still returns the same
  // object.
  EXPECT_EQ(geo::Region::shared(), first);
  EXPECT_EQ(geo::Region::sharedPath(), expected);
}
