/*
 * Turns road and area classes into their style names and back, and reads roads, areas, places,
 * ferries and turn restrictions out of the region's flat tables as small values made on access.
 * Each Read functor takes an index and builds a value whose strings and spans point into those
 * tables or the grids, so the value is valid only while its region lives. The process-wide region
 * lives in one static SharedState behind one mutex. Its path, options and setShared count only
 * until shared() has loaded, and shared() loads just once. buildIndex derives the overall bounds
 * and then the three spatial grids, which the range queries below read.
 */
#include "kits/geo/region.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

#include "kits/geo/region_tables.h"

namespace geo {
namespace {

// The order must match RoadClass, because toString and lookup use the enum value as the array
// index: livingStreet, value 7, pairs with "living_street".
constexpr std::array<std::string_view, 15> kRoadClassNames = {
    "motorway",     "trunk",       "primary",       "secondary", "tertiary",
    "unclassified", "residential", "living_street", "service",   "pedestrian",
    "track",        "footway",     "cycleway",      "path",      "steps"};

constexpr std::array<std::string_view, 12> kAreaClassNames = {
    "water",      "park",       "grass",  "forest",   "sand",  "residential",
    "commercial", "industrial", "retail", "cemetery", "pitch", "building"};

// A linear search whose match position becomes the enum value: "steps" sits at index 14 and gives
// RoadClass::steps, while an unknown name gives nullopt.
template <typename Enum, std::size_t N>
std::optional<Enum> lookup(const std::array<std::string_view, N>& names, std::string_view name) {
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return std::nullopt;
  return static_cast<Enum>(it - names.begin());
}

// Grid cells of about 300 m: a phone screen at street zoom touches a handful of them.
constexpr double kCellSize = 1.0 / (1 << 17);

// Every field is read and written only under `mutex`; `region` stays null until the first shared()
// call loads it.
struct SharedState {
  std::mutex mutex;
  std::string path;
  RegionOpenOptions options;
  std::shared_ptr<const Region> region;
  std::string error;
};

SharedState& sharedState() {
  // A function-local static is constructed on first call, and that construction is thread-safe.
  static SharedState state;
  return state;
}

std::string defaultPath() {
  // A set but empty variable falls through to the bundled extract.
  if (const char* env = std::getenv("VENDROSK_REGION"); env && *env) return env;
  return std::string(VENDROSK_SOURCE_DIR) + "/data/regions/monaco.osm.pbf";
}

// `forEach` receives a callback that appends each id; the grids visit in no particular order, so
// the sort makes the result ascending.
template <typename Visit>
std::vector<std::uint32_t> sortedIds(Visit&& forEach) {
  std::vector<std::uint32_t> ids;
  forEach([&ids](std::uint32_t id) { ids.push_back(id); });
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

std::string_view toString(RoadClass roadClass) {
  // No range check: `roadClass` must be one of the 15 enumerators.
  return kRoadClassNames[static_cast<std::size_t>(roadClass)];
}
std::optional<RoadClass> roadClassFromString(std::string_view name) {
  return lookup<RoadClass>(kRoadClassNames, name);
}
std::string_view toString(AreaClass areaClass) {
  return kAreaClassNames[static_cast<std::size_t>(areaClass)];
}
std::optional<AreaClass> areaClassFromString(std::string_view name) {
  return lookup<AreaClass>(kAreaClassNames, name);
}

TurnLanes toTurnLanes(const LaneMarkings& lanes) {
  TurnLanes values;
  values.reserve(lanes.size());
  // Copies each lane's span of turns into owned vectors, so the result outlives the region.
  for (const auto lane : lanes) values.emplace_back(lane.begin(), lane.end());
  return values;
}

std::span<const LaneTurn> ReadLane::operator()(std::size_t i) const {
  // `lanes` holds one slice per lane; `first + i` picks this direction's i-th lane, and that slice
  // names its run in laneTurns.
  return RegionTables::of(tables->laneTurns, tables->lanes[first + i]);
}

std::span<const WorldPoint> ReadRing::operator()(std::size_t i) const {
  return RegionTables::of(tables->points, tables->rings[first + i]);
}

AreaPolygon ReadPolygon::operator()(std::size_t i) const {
  // A polygon's first ring is its outer one and the rest are inners: rings {first 10, count 3}
  // give outer ring 10 and inners 11 and 12.
  const Slice rings = tables->polygons[first + i];
  return {RegionTables::of(tables->points, tables->rings[rings.first]),
          Rings(ReadRing{tables, rings.first + 1}, rings.count - 1)};
}

std::pair<std::string_view, std::string_view> ReadTag::operator()(std::size_t i) const {
  const TagRecord& tag = tables->tags[first + i];
  return {tables->textOf(tag.key), tables->textOf(tag.value)};
}

Road ReadRoad::operator()(std::size_t i) const {
  const RegionTables& t = *region->tables_;
  const RoadRecord& r = t.roads[i];
  Road road;
  road.osmId = r.osmId;
  road.roadClass = r.roadClass;
  road.isLink = r.isLink != 0;
  road.carAccess = r.carAccess;
  road.oneWay = r.oneWay;
  road.roundabout = r.roundabout != 0;
  // The record's flag stands in for the optional; when it is clear, maxSpeedKmh stays empty.
  if (r.hasMaxSpeed) road.maxSpeedKmh = r.maxSpeedKmh;
  road.turnLanesForward = {ReadLane{&t, r.lanesForward.first}, r.lanesForward.count};
  road.turnLanesBackward = {ReadLane{&t, r.lanesBackward.first}, r.lanesBackward.count};
  road.name = t.textOf(r.name);
  road.ref = t.textOf(r.ref);
  road.nodes = RegionTables::of(t.wayNodes, r.nodes);
  // Bounds are not stored in the record but in the road grid, which keeps one box per road index.
  road.bounds = region->roadGrid_.box(static_cast<std::uint32_t>(i));
  return road;
}

Area ReadArea::operator()(std::size_t i) const {
  const RegionTables& t = *region->tables_;
  const AreaRecord& a = t.areas[i];
  Area area;
  area.osmId = a.osmId;
  area.areaClass = a.areaClass;
  area.name = t.textOf(a.name);
  if (a.hasHeight) area.heightMetres = a.heightMetres;
  if (a.hasLevels) area.levels = a.levels;
  area.polygons = {ReadPolygon{&t, a.polygons.first}, a.polygons.count};
  area.bounds = region->areaGrid_.box(static_cast<std::uint32_t>(i));
  return area;
}

Place ReadPlace::operator()(std::size_t i) const {
  const RegionTables& t = *region->tables_;
  const PlaceRecord& p = t.places[i];
  Place place;
  place.osmId = p.osmId;
  place.kind = p.kind;
  place.name = t.textOf(p.name);
  place.categoryKey = t.textOf(p.categoryKey);
  place.categoryValue = t.textOf(p.categoryValue);
  place.coordinate = p.coordinate;
  // A place is filed in its grid under the box of its one point.
  const WorldBox& box = region->placeGrid_.box(static_cast<std::uint32_t>(i));
  // The place's box was built around a single point in buildIndex, so its min corner is that
  // point.
  place.world = {box.minX, box.minY};
  place.address = {t.textOf(p.street), t.textOf(p.houseNumber), t.textOf(p.postcode), t.textOf(p.city)};
  place.tags = {ReadTag{&t, p.tags.first}, p.tags.count};
  return place;
}

Ferry ReadFerry::operator()(std::size_t i) const {
  const RegionTables& t = *region->tables_;
  const FerryRecord& f = t.ferries[i];
  Ferry ferry;
  ferry.osmId = f.osmId;
  ferry.name = t.textOf(f.name);
  if (f.hasDuration) ferry.durationSeconds = f.durationSeconds;
  ferry.nodes = RegionTables::of(t.wayNodes, f.nodes);
  return ferry;
}

TurnRestriction ReadTurnRestriction::operator()(std::size_t i) const {
  const RegionTables& t = *region->tables_;
  const RestrictionRecord& r = t.restrictions[i];
  TurnRestriction restriction;
  restriction.osmId = r.osmId;
  restriction.kind = r.kind;
  restriction.from = r.from;
  // The sentinel means the via is the list of roads instead of a node.
  if (r.viaNode != RestrictionRecord::kNoViaNode) restriction.viaNode = r.viaNode;
  restriction.viaRoads = RegionTables::of(t.viaRoads, r.viaRoads);
  restriction.to = r.to;
  return restriction;
}

// tables_ is allocated even for an empty region, so readPrepared can move into *tables_ and the
// list accessors can read its sizes.
Region::Region() : tables_(std::make_unique<RegionTables>()) {}
Region::~Region() = default;

Roads Region::roads() const {
  return {ReadRoad{this}, tables_->roads.size()};
}
Areas Region::areas() const {
  return {ReadArea{this}, tables_->areas.size()};
}
Places Region::places() const {
  return {ReadPlace{this}, tables_->places.size()};
}
Ferries Region::ferries() const {
  return {ReadFerry{this}, tables_->ferries.size()};
}
TurnRestrictions Region::turnRestrictions() const {
  return {ReadTurnRestriction{this}, tables_->restrictions.size()};
}

double Area::effectiveHeightMetres() const {
  if (heightMetres) return *heightMetres;
  // Four levels give 12 m; with neither tag the height is 10 m.
  if (levels) return *levels * 3.0;
  return 10.0;
}

std::shared_ptr<const Region> Region::shared() {
  auto& state = sharedState();
  std::lock_guard lock(state.mutex);
  // A failed load stores an empty Region, so later calls neither retry nor get null.
  if (!state.region) {
    if (state.path.empty()) state.path = defaultPath();
    // open runs while the mutex is held, so every other shared call waits until the load,
    // preparation included, is over.
    RegionLoadResult result = open(state.path, state.options);
    state.error = result.error;
    state.region = result ? result.region : std::make_shared<Region>();
  }
  return state.region;
}

std::string Region::sharedLoadError() {
  // shared() is called first so the error reflects an attempted load, and the mutex is taken again
  // only after it returns, as std::mutex is not recursive.
  shared();
  auto& state = sharedState();
  std::lock_guard lock(state.mutex);
  return state.error;
}

std::string Region::sharedPath() {
  auto& state = sharedState();
  std::lock_guard lock(state.mutex);
  // The default is reported here without being stored; shared() stores it on load.
  return state.path.empty() ? defaultPath() : state.path;
}

void Region::setSharedPath(std::string path) {
  auto& state = sharedState();
  std::lock_guard lock(state.mutex);
  if (!state.region) state.path = std::move(path);
}

void Region::setSharedOpenOptions(RegionOpenOptions options) {
  auto& state = sharedState();
  std::lock_guard lock(state.mutex);
  if (!state.region) state.options = std::move(options);
}

void Region::setShared(std::shared_ptr<const Region> region) {
  auto& state = sharedState();
  std::lock_guard lock(state.mutex);
  // The first region set, or loaded, wins; `region` must not be null, as its path is read next.
  if (state.region) return;
  // Keeps sharedPath() naming the file the shared region came from.
  state.path = region->path();
  state.region = std::move(region);
}

std::optional<std::string> Region::configureFromArguments(int argc, const char* const* argv) {
  std::optional<std::string> path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A trailing "--region" with no value is ignored, and each later option overwrites an earlier
    // one.
    if (arg == "--region" && i + 1 < argc)
      path = argv[++i];
    else if (arg.starts_with("--region="))
      path = std::string(arg.substr(9));
  }
  // With no option the environment variable or bundled default still applies.
  if (path) setSharedPath(*path);
  return path;
}

void Region::buildIndex(std::span<const WorldBox> roadBounds, std::span<const WorldBox> areaBounds,
                        std::span<const WorldPoint> placePoints) {
  std::vector<WorldBox> placeBoxes;
  placeBoxes.reserve(placePoints.size());
  // Each place gets the box around its one point, so the grid treats places like the other items.
  for (const WorldPoint& world : placePoints) placeBoxes.push_back(WorldBox::around(world, world));
  // Reset so the bounds cover only the items given here.
  bounds_ = {};
  for (const auto* boxes : {&roadBounds, &areaBounds})
    for (const WorldBox& box : *boxes) bounds_.add(box);
  for (const WorldBox& box : placeBoxes) bounds_.add(box);
  // All three grids share bounds_ and kCellSize, so a query box maps to the same cells in each.
  roadGrid_ = SpatialGrid(bounds_, kCellSize, roadBounds);
  areaGrid_ = SpatialGrid(bounds_, kCellSize, areaBounds);
  placeGrid_ = SpatialGrid(bounds_, kCellSize, placeBoxes);
}

std::vector<RoadIndex> Region::roadsIn(const WorldBox& box) const {
  return sortedIds([&](auto add) { forEachRoad(box, add); });
}
std::vector<AreaIndex> Region::areasIn(const WorldBox& box) const {
  return sortedIds([&](auto add) { forEachArea(box, add); });
}
std::vector<PlaceIndex> Region::placesIn(const WorldBox& box) const {
  return sortedIds([&](auto add) { forEachPlace(box, add); });
}

}  // namespace geo
