#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "kits/geo/array.h"
#include "kits/geo/region.h"

namespace geo {

class SectionReader;
class SectionWriter;
struct ItemCheck;

// Fixed-size records of the region's items. Their strings and lists are slices of the shared
// tables below; flags and classes are bytes, so that any byte a file holds is a value (its range
// is checked when the file is opened).
struct RoadRecord {
  std::int64_t osmId;
  double maxSpeedKmh;
  Slice name, ref;
  Slice nodes;                        // of wayNodes
  Slice lanesForward, lanesBackward;  // of lanes
  RoadClass roadClass;
  CarAccess carAccess;
  OneWay oneWay;
  std::uint8_t isLink, roundabout, hasMaxSpeed;
};

struct AreaRecord {
  std::int64_t osmId;
  double heightMetres;
  std::int32_t levels;
  AreaClass areaClass;
  std::uint8_t hasHeight, hasLevels;
  Slice name;
  Slice polygons;  // of polygons; each polygon a slice of rings, its outer ring first
};

struct PlaceRecord {
  std::int64_t osmId;
  location::Coordinate coordinate;
  Slice name, categoryKey, categoryValue;
  Slice street, houseNumber, postcode, city;
  Slice tags;  // of tags
  PlaceKind kind;
};

struct TagRecord {
  Slice key, value;
};

struct FerryRecord {
  std::int64_t osmId;
  double durationSeconds;
  Slice name;
  Slice nodes;  // of wayNodes
  std::uint8_t hasDuration;
};

struct RestrictionRecord {
  static constexpr NodeIndex kNoViaNode = ~NodeIndex{0};
  std::int64_t osmId;
  RoadIndex from, to;
  NodeIndex viaNode;  // kNoViaNode when along roads
  Slice viaRoads;     // of viaRoads
  TurnRestriction::Kind kind;
};

// The region's roads, areas, places, ferries and restrictions as flat tables: records, and the
// pools their slices point into. Built in this process (owned arrays) or lying in a prepared
// file, and read the same way.
struct RegionTables {
  Array<char> text;
  Array<NodeIndex> wayNodes;  // of roads and ferries
  Array<Slice> lanes;         // each a lane: a slice of laneTurns
  Array<LaneTurn> laneTurns;
  Array<RoadRecord> roads;
  Array<AreaRecord> areas;
  Array<Slice> polygons;  // each a slice of rings
  Array<Slice> rings;     // each a slice of points
  Array<WorldPoint> points;
  Array<PlaceRecord> places;
  Array<TagRecord> tags;
  Array<FerryRecord> ferries;
  Array<RestrictionRecord> restrictions;
  Array<RoadIndex> viaRoads;

  std::string_view textOf(Slice s) const { return {text.data() + s.first, s.count}; }
  template <typename T>
  static std::span<const T> of(const Array<T>& table, Slice s) {
    return {table.data() + s.first, s.count};
  }

  // While building: each appends to its table and gives the slice it took; a table grown past
  // what a slice can address throws std::length_error.
  Slice addText(std::string_view value);
  Slice addNodes(std::span<const NodeIndex> nodes);
  Slice addLanes(const TurnLanes& lanes);
  Slice addPolygons(const std::vector<Polygon>& polygons);
  Slice addTags(std::span<const std::pair<std::string_view, std::string_view>> tags);
  Slice addViaRoads(std::span<const RoadIndex> roads);

  void write(SectionWriter& out) const;
  // Tables lying in a prepared section, for a region of `nodeCount` nodes whose grids hold
  // `roadCount`, `areaCount` and `placeCount` items. Throws PreparedFormatError when their sizes
  // do not hold together; the checks of their items (every slice inside its table, every index
  // inside the region, every class a known one) are added to `itemChecks`.
  static RegionTables read(SectionReader& in, std::size_t nodeCount, std::size_t roadCount,
                           std::size_t areaCount, std::size_t placeCount, std::vector<ItemCheck>& itemChecks);
};

}  // namespace geo
