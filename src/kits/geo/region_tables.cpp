/*
 * Builds a region's flat tables while it is being prepared, and reopens them from a prepared
 * section. The add methods append items to a pool and return the slice they took. Those that build
 * nested lists (lanes, polygons, tags) reserve the outer slice with nextSlice first, then push one
 * child slice per element, so the outer slice names exactly the records pushed after it. write and
 * read pass over the fourteen tables in one fixed order, which both must keep. read rejects tables
 * whose record counts differ from the grids' at once, and queues every per-item range check in
 * itemChecks.
 */
#include "kits/geo/region_tables.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "kits/geo/prepared_file.h"

namespace geo {
namespace {

// Appends `items` to `table`; the slice they took.
template <typename T>
Slice append(Array<T>& table, std::span<const T> items) {
  // The slice starts at the size before insertion. The limit test subtracts from the 32-bit
  // maximum so the test itself cannot overflow: with 10 items owned, up to 4294967285 more still
  // fit.
  auto& owned = table.owned();
  if (items.size() > std::numeric_limits<std::uint32_t>::max() - owned.size())
    throw std::length_error("the region is too large to be kept");
  const Slice slice{static_cast<std::uint32_t>(owned.size()), static_cast<std::uint32_t>(items.size())};
  owned.insert(owned.end(), items.begin(), items.end());
  return slice;
}

// The next slice `count` items of `table` will take, once appended.
template <typename T>
Slice nextSlice(const Array<T>& table, std::size_t count) {
  // Reserves a slice without touching the table. The caller must then push exactly `count`
  // records, as addLanes, addPolygons and addTags do, or the slice names the wrong ones.
  if (count > std::numeric_limits<std::uint32_t>::max() - table.size())
    throw std::length_error("the region is too large to be kept");
  return {static_cast<std::uint32_t>(table.size()), static_cast<std::uint32_t>(count)};
}

// Whether `s` lies inside a table of `size` items.
bool inside(Slice s, std::size_t size) {
  // Widened to 64 bits so first + count cannot wrap; in 32 bits, first 4294967295 with count 2
  // would sum to 1 and pass.
  return std::uint64_t{s.first} + s.count <= size;
}

}  // namespace

Slice RegionTables::addText(std::string_view value) {
  // Strings are kept without a terminator; textOf rebuilds each one from its slice alone.
  return append(text, std::span<const char>(value));
}

Slice RegionTables::addNodes(std::span<const NodeIndex> nodes) {
  return append(wayNodes, nodes);
}

Slice RegionTables::addLanes(const TurnLanes& markings) {
  // With 5 lanes already stored, markings of three lanes give the slice {5, 3}. Each lane pushed
  // after it is itself a slice of laneTurns.
  const Slice slice = nextSlice(lanes, markings.size());
  for (const auto& lane : markings) lanes.push_back(append(laneTurns, std::span<const LaneTurn>(lane)));
  return slice;
}

Slice RegionTables::addPolygons(const std::vector<Polygon>& shapes) {
  const Slice slice = nextSlice(polygons, shapes.size());
  for (const Polygon& polygon : shapes) {
    // A polygon's rings are consecutive: its slice counts the outer ring plus its holes and is
    // reserved before they are pushed. With rings holding 7, a polygon with two holes gets {7, 3},
    // its outer ring at 7.
    polygons.push_back(nextSlice(rings, 1 + polygon.inners.size()));
    rings.push_back(append(points, std::span<const WorldPoint>(polygon.outer)));
    for (const Ring& inner : polygon.inners)
      rings.push_back(append(points, std::span<const WorldPoint>(inner)));
  }
  return slice;
}

Slice RegionTables::addTags(std::span<const std::pair<std::string_view, std::string_view>> values) {
  const Slice slice = nextSlice(tags, values.size());
  // Key and value go into the shared text pool one after the other; the tag record keeps only
  // their two slices.
  for (const auto& [key, value] : values) tags.push_back({addText(key), addText(value)});
  return slice;
}

Slice RegionTables::addViaRoads(std::span<const RoadIndex> roads) {
  return append(viaRoads, roads);
}

// read expects the tables in exactly this sequence, so a table added, dropped or moved here must
// change there too.
void RegionTables::write(SectionWriter& out) const {
  out.array(text);
  out.array(wayNodes);
  out.array(lanes);
  out.array(laneTurns);
  out.array(roads);
  out.array(areas);
  out.array(polygons);
  out.array(rings);
  out.array(points);
  out.array(places);
  out.array(tags);
  out.array(ferries);
  out.array(restrictions);
  out.array(viaRoads);
}

RegionTables RegionTables::read(SectionReader& in, std::size_t nodeCount, std::size_t roadCount,
                                std::size_t areaCount, std::size_t placeCount,
                                std::vector<ItemCheck>& itemChecks) {
  RegionTables t;
  t.text = in.array<char>();
  t.wayNodes = in.array<NodeIndex>();
  t.lanes = in.array<Slice>();
  t.laneTurns = in.array<LaneTurn>();
  t.roads = in.array<RoadRecord>();
  t.areas = in.array<AreaRecord>();
  t.polygons = in.array<Slice>();
  t.rings = in.array<Slice>();
  t.points = in.array<WorldPoint>();
  t.places = in.array<PlaceRecord>();
  t.tags = in.array<TagRecord>();
  t.ferries = in.array<FerryRecord>();
  t.restrictions = in.array<RestrictionRecord>();
  t.viaRoads = in.array<RoadIndex>();
  // Each item's bounds are its grid's box, so the grids hold exactly one per item.
  if (t.roads.size() != roadCount || t.areas.size() != areaCount || t.places.size() != placeCount)
    throw PreparedFormatError("spatial grids do not match the region");

  // Every check reads every field (`&`, not `&&`): loops without branches keep up with reading.
  const std::size_t text = t.text.size(), wayNodes = t.wayNodes.size(), lanes = t.lanes.size(),
                    laneTurns = t.laneTurns.size(), polygons = t.polygons.size(), rings = t.rings.size(),
                    points = t.points.size(), tags = t.tags.size(), viaRoads = t.viaRoads.size();
  // Checks are only queued here, not run. Each lambda captures the table sizes by value, so it
  // stays valid after this function's locals are gone.
  const auto hasText = [text](Slice s) { return inside(s, text); };
  // Roads and ferries run through at least two nodes.
  const auto isWay = [wayNodes](Slice s) { return (s.count >= 2) & inside(s, wayNodes); };
  // Flags are bytes, so a stored value above 1 is rejected rather than taken as true.
  const auto isFlag = [](std::uint8_t flag) { return flag <= 1; };
  itemChecks.push_back(ItemCheck::of(t.wayNodes, [nodeCount](NodeIndex n) { return n < nodeCount; }));
  itemChecks.push_back(ItemCheck::of(t.lanes, [laneTurns](Slice s) { return inside(s, laneTurns); }));
  itemChecks.push_back(
      ItemCheck::of(t.laneTurns, [](LaneTurn turn) { return turn <= LaneTurn::mergeToRight; }));
  // Every slice of a road must fall inside its pool (text, wayNodes or lanes), each enum must be
  // no past its last known value, and each flag must be 0 or 1.
  itemChecks.push_back(ItemCheck::of(t.roads, [=](const RoadRecord& r) {
    return hasText(r.name) & hasText(r.ref) & isWay(r.nodes) & inside(r.lanesForward, lanes) &
           inside(r.lanesBackward, lanes) & (r.roadClass <= RoadClass::steps) &
           (r.carAccess <= CarAccess::yes) & (r.oneWay <= OneWay::backward) & isFlag(r.isLink) &
           isFlag(r.roundabout) & isFlag(r.hasMaxSpeed);
  }));
  itemChecks.push_back(ItemCheck::of(t.areas, [=](const AreaRecord& a) {
    return hasText(a.name) & inside(a.polygons, polygons) & (a.areaClass <= AreaClass::building) &
           isFlag(a.hasHeight) & isFlag(a.hasLevels);
  }));
  // A polygon has its outer ring.
  itemChecks.push_back(
      ItemCheck::of(t.polygons, [rings](Slice s) { return (s.count >= 1) & inside(s, rings); }));
  // Rings may be empty; only a polygon must hold at least one ring.
  itemChecks.push_back(ItemCheck::of(t.rings, [points](Slice s) { return inside(s, points); }));
  itemChecks.push_back(ItemCheck::of(t.places, [=](const PlaceRecord& p) {
    return hasText(p.name) & hasText(p.categoryKey) & hasText(p.categoryValue) & hasText(p.street) &
           hasText(p.houseNumber) & hasText(p.postcode) & hasText(p.city) & inside(p.tags, tags) &
           (p.kind <= PlaceKind::address);
  }));
  itemChecks.push_back(ItemCheck::of(
      t.tags, [hasText](const TagRecord& tag) { return hasText(tag.key) & hasText(tag.value); }));
  itemChecks.push_back(ItemCheck::of(t.ferries, [=](const FerryRecord& f) {
    return hasText(f.name) & isWay(f.nodes) & isFlag(f.hasDuration);
  }));
  itemChecks.push_back(ItemCheck::of(t.restrictions, [=](const RestrictionRecord& r) {
    // max(from, to) < roadCount tests both end roads at once. viaNode is either the sentinel for a
    // restriction along roads or a real node index.
    return (std::max(r.from, r.to) < roadCount) &
           ((r.viaNode == RestrictionRecord::kNoViaNode) | (r.viaNode < nodeCount)) &
           inside(r.viaRoads, viaRoads) & (r.kind <= TurnRestriction::Kind::only);
  }));
  // Roads listed inside a restriction must also be items of the road grid.
  itemChecks.push_back(ItemCheck::of(t.viaRoads, [roadCount](RoadIndex r) { return r < roadCount; }));
  return t;
}

}  // namespace geo
