#include "kits/geo/region.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

namespace geo {
namespace {

constexpr std::array<std::string_view, 15> kRoadClassNames = {
    "motorway",     "trunk",       "primary",       "secondary", "tertiary",
    "unclassified", "residential", "living_street", "service",   "pedestrian",
    "track",        "footway",     "cycleway",      "path",      "steps"};

constexpr std::array<std::string_view, 12> kAreaClassNames = {
    "water",      "park",       "grass",  "forest",   "sand",  "residential",
    "commercial", "industrial", "retail", "cemetery", "pitch", "building"};

template <typename Enum, std::size_t N>
std::optional<Enum> lookup(const std::array<std::string_view, N>& names, std::string_view name) {
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return std::nullopt;
  return static_cast<Enum>(it - names.begin());
}

// Grid cells of about 300 m: a phone screen at street zoom touches a handful of them.
constexpr double kCellSize = 1.0 / (1 << 17);

struct SharedState {
  std::mutex mutex;
  std::string path;
  RegionOpenOptions options;
  std::shared_ptr<const Region> region;
  std::string error;
};

SharedState& sharedState() {
  static SharedState state;
  return state;
}

std::string defaultPath() {
  if (const char* env = std::getenv("VENDROSK_REGION"); env && *env) return env;
  return std::string(VENDROSK_SOURCE_DIR) + "/data/regions/monaco.osm.pbf";
}

template <typename Item>
WorldBox boundsOf(const std::vector<Item>& items) {
  WorldBox box;
  for (const auto& item : items) box.add(item.bounds);
  return box;
}

template <typename Visit>
std::vector<std::uint32_t> sortedIds(Visit&& forEach) {
  std::vector<std::uint32_t> ids;
  forEach([&ids](std::uint32_t id) { ids.push_back(id); });
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

std::string_view toString(RoadClass roadClass) {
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

double Area::effectiveHeightMetres() const {
  if (heightMetres) return *heightMetres;
  if (levels) return *levels * 3.0;
  return 10.0;
}

std::shared_ptr<const Region> Region::shared() {
  auto& state = sharedState();
  std::lock_guard lock(state.mutex);
  if (!state.region) {
    if (state.path.empty()) state.path = defaultPath();
    RegionLoadResult result = open(state.path, state.options);
    state.error = result.error;
    state.region = result ? result.region : std::make_shared<Region>();
  }
  return state.region;
}

std::string Region::sharedLoadError() {
  shared();
  auto& state = sharedState();
  std::lock_guard lock(state.mutex);
  return state.error;
}

std::string Region::sharedPath() {
  auto& state = sharedState();
  std::lock_guard lock(state.mutex);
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
  if (state.region) return;
  state.path = region->path();
  state.region = std::move(region);
}

std::optional<std::string> Region::configureFromArguments(int argc, const char* const* argv) {
  std::optional<std::string> path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--region" && i + 1 < argc)
      path = argv[++i];
    else if (arg.starts_with("--region="))
      path = std::string(arg.substr(9));
  }
  if (path) setSharedPath(*path);
  return path;
}

WorldBox Region::dataBounds() const {
  WorldBox box = boundsOf(roads_);
  box.add(boundsOf(areas_));
  for (const auto& place : places_) box.add(place.world);
  return box;
}

void Region::buildIndex() {
  bounds_ = dataBounds();
  std::vector<WorldBox> boxes;
  for (const Road& road : roads_) boxes.push_back(road.bounds);
  roadGrid_ = SpatialGrid(bounds_, kCellSize, boxes);
  boxes.clear();
  for (const Area& area : areas_) boxes.push_back(area.bounds);
  areaGrid_ = SpatialGrid(bounds_, kCellSize, boxes);
  boxes.clear();
  for (const Place& place : places_) boxes.push_back(WorldBox::around(place.world, place.world));
  placeGrid_ = SpatialGrid(bounds_, kCellSize, boxes);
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
