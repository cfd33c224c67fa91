#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kits/geo/array.h"
#include "kits/geo/indexed_range.h"
#include "kits/geo/mercator.h"
#include "kits/geo/spatial_grid.h"
#include "platform/location/coordinate.h"

namespace geo {

using NodeIndex = std::uint32_t;
using RoadIndex = std::uint32_t;
using AreaIndex = std::uint32_t;
using PlaceIndex = std::uint32_t;

// A road node. Nodes shared by several roads (or used twice by one) are intersections.
struct Node {
  std::int64_t osmId = 0;
  location::Coordinate coordinate;
  WorldPoint world;
};

// The road hierarchy, from the `highway` tag; link roads fold into their parent class.
enum class RoadClass : std::uint8_t {
  motorway,
  trunk,
  primary,
  secondary,
  tertiary,
  unclassified,
  residential,
  livingStreet,
  service,
  pedestrian,
  track,
  footway,
  cycleway,
  path,
  steps,
};
// "motorway", "living_street", ...: the names style filters use.
std::string_view toString(RoadClass roadClass);
std::optional<RoadClass> roadClassFromString(std::string_view name);

// Travel direction allowed along a road's node order.
enum class OneWay : std::uint8_t { no, forward, backward };

// One way a lane is marked to go (`turn:lanes`); unmarked lanes ("none" or empty) go through.
enum class LaneTurn : std::uint8_t {
  through,
  slightLeft,
  left,
  sharpLeft,
  slightRight,
  right,
  sharpRight,
  reverse,
  mergeToLeft,
  mergeToRight,
};
// The lanes of one direction of a road, left to right, each with the ways it is marked for.
using TurnLanes = std::vector<std::vector<LaneTurn>>;

// Whether cars may use a road: not at all, only to reach or leave a place on it (access=destination,
// private, delivery, ...: never as a way through), or freely.
enum class CarAccess : std::uint8_t { no, destination, yes };

// A run of items in one of a region's tables (or of bytes of its text): where it starts and how
// many. Items refer to their strings and lists by slices, never by pointers, so that a prepared
// file's tables are used where they lie.
struct Slice {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

class Region;
struct RegionTables;

// The lane markings of one direction of a road, as they lie in the region's tables: the lanes
// left to right, each the ways it is marked for.
struct ReadLane {
  const RegionTables* tables = nullptr;
  std::uint32_t first = 0;
  std::span<const LaneTurn> operator()(std::size_t i) const;
};
using LaneMarkings = IndexedRange<ReadLane>;
TurnLanes toTurnLanes(const LaneMarkings& lanes);

// A road as it lies in the region: a small value made on access, whose strings and lists look
// into the region's tables (valid while the region lives).
struct Road {
  std::int64_t osmId = 0;
  RoadClass roadClass = RoadClass::unclassified;
  bool isLink = false;  // motorway_link, primary_link, ...
  // From the most specific of motorcar, motor_vehicle, vehicle and access; car road classes are
  // open by default, tracks only when tagged for cars.
  CarAccess carAccess = CarAccess::no;
  OneWay oneWay = OneWay::no;  // tagged, or implied by roundabouts and motorways
  bool roundabout = false;
  std::optional<double> maxSpeedKmh;  // only when tagged (mph converted)
  // Lane markings in and against the node order, only when tagged: `turn:lanes` on one-way
  // roads, `turn:lanes:forward` and `turn:lanes:backward` on either.
  LaneMarkings turnLanesForward;
  LaneMarkings turnLanesBackward;
  std::string_view name;
  std::string_view ref;
  std::span<const NodeIndex> nodes;  // at least two
  WorldBox bounds;

  bool drivable() const { return carAccess != CarAccess::no; }
};

// A ferry line that carries cars (route=ferry with motorcar or motor_vehicle yes). Its ends are
// road nodes where it meets the road network.
struct Ferry {
  std::int64_t osmId = 0;
  std::string_view name;
  std::optional<double> durationSeconds;  // `duration`, when tagged
  std::span<const NodeIndex> nodes;       // at least two
};

// A turn restriction for cars (type=restriction relation) from one road to another, through a
// node they share or along one or more roads between them.
struct TurnRestriction {
  enum class Kind : std::uint8_t {
    no,    // no_left_turn, no_u_turn, ...: this way is forbidden
    only,  // only_straight_on, ...: every other way on from `from` through the via is forbidden
  };
  std::int64_t osmId = 0;
  Kind kind = Kind::no;
  RoadIndex from = 0;
  std::optional<NodeIndex> viaNode;     // or else
  std::span<const RoadIndex> viaRoads;  // in order from `from` to `to`
  RoadIndex to = 0;
};

enum class AreaClass : std::uint8_t {
  water,  // lakes, basins, pools and the sea closed off by the coastline
  park,
  grass,
  forest,
  sand,
  residential,
  commercial,
  industrial,
  retail,
  cemetery,
  pitch,
  building,
};
std::string_view toString(AreaClass areaClass);
std::optional<AreaClass> areaClassFromString(std::string_view name);

// Rings and polygons as geometry is worked out (the coastline, an area being read).
using Ring = std::vector<WorldPoint>;  // closed: the last point repeats the first

struct Polygon {
  Ring outer;
  std::vector<Ring> inners;
};

// The same as they lie in the region.
struct ReadRing {
  const RegionTables* tables = nullptr;
  std::uint32_t first = 0;
  std::span<const WorldPoint> operator()(std::size_t i) const;
};
using Rings = IndexedRange<ReadRing>;

struct AreaPolygon {
  std::span<const WorldPoint> outer;
  Rings inners;
};

struct ReadPolygon {
  const RegionTables* tables = nullptr;
  std::uint32_t first = 0;
  AreaPolygon operator()(std::size_t i) const;
};
using AreaPolygons = IndexedRange<ReadPolygon>;

struct Area {
  std::int64_t osmId = 0;  // way id, or relation id for multipolygons (0 for the sea)
  AreaClass areaClass = AreaClass::building;
  std::string_view name;
  std::optional<double> heightMetres;  // buildings: `height`
  std::optional<int> levels;           // buildings: `building:levels`
  AreaPolygons polygons;
  WorldBox bounds;

  // Height for extruded drawing: tagged height, else levels at 3 m, else one ordinary storey block.
  double effectiveHeightMetres() const;
};

// Postal address tags of a place.
struct Address {
  std::string street;       // addr:street
  std::string houseNumber;  // addr:housenumber
  std::string postcode;     // addr:postcode
  std::string city;         // addr:city
  bool isEmpty() const { return street.empty() && houseNumber.empty() && postcode.empty() && city.empty(); }
};

// The same as it lies in the region.
struct PlaceAddress {
  std::string_view street;
  std::string_view houseNumber;
  std::string_view postcode;
  std::string_view city;
  Address toAddress() const {
    return {std::string(street), std::string(houseNumber), std::string(postcode), std::string(city)};
  }
};

enum class PlaceKind : std::uint8_t {
  settlement,  // place=city/town/suburb/quarter/neighbourhood/...
  poi,         // named amenity, shop, tourism, leisure, historic, ...
  address,     // unnamed object carrying a street and house number
};

struct ReadTag {
  const RegionTables* tables = nullptr;
  std::uint32_t first = 0;
  std::pair<std::string_view, std::string_view> operator()(std::size_t i) const;
};
using PlaceTags = IndexedRange<ReadTag>;

struct Place {
  std::int64_t osmId = 0;
  PlaceKind kind = PlaceKind::poi;
  std::string_view name;
  // The tag that classifies it, e.g. {"amenity", "restaurant"} or {"place", "suburb"}.
  std::string_view categoryKey;
  std::string_view categoryValue;
  location::Coordinate coordinate;  // node position, or the centre of a way or area
  WorldPoint world;
  PlaceAddress address;
  PlaceTags tags;  // every tag, for search
};

// The region's lists of items, read in place (see IndexedRange).
struct ReadRoad {
  const Region* region = nullptr;
  Road operator()(std::size_t i) const;
};
struct ReadArea {
  const Region* region = nullptr;
  Area operator()(std::size_t i) const;
};
struct ReadPlace {
  const Region* region = nullptr;
  Place operator()(std::size_t i) const;
};
struct ReadFerry {
  const Region* region = nullptr;
  Ferry operator()(std::size_t i) const;
};
struct ReadTurnRestriction {
  const Region* region = nullptr;
  TurnRestriction operator()(std::size_t i) const;
};
using Roads = IndexedRange<ReadRoad>;
using Areas = IndexedRange<ReadArea>;
using Places = IndexedRange<ReadPlace>;
using Ferries = IndexedRange<ReadFerry>;
using TurnRestrictions = IndexedRange<ReadTurnRestriction>;

// The result of loading a region: the region, or an error message that names the file.
struct RegionLoadResult;
class PreparedFile;
class PreparedFileWriter;

// How far a region's preparation has come, from 0 to 1, with what it is doing ("Reading roads").
using RegionProgress = std::function<void(double fraction, const std::string& stage)>;

struct RegionOpenOptions {
  // Where prepared files are kept; empty: preparedCacheFolder().
  std::filesystem::path cacheFolder;
  // Called (on the opening thread) while a source is being prepared; never for a prepared open.
  RegionProgress progress;
};

// A road, area and place model of one OpenStreetMap extract, immutable once loaded and shared by
// the map, navigation and search kits. Loading never throws: every failure (missing, empty,
// truncated or corrupt file) comes back as an error message naming the file.
class Region {
 public:
  // Opens an extract through its prepared file: the prepared file when it is there and passes its
  // checks, else (after a one-line note on stderr saying why an existing one was refused) a
  // preparation in a child process, which a damaged source cannot take down with it. The region
  // then lies in the mapped file.
  static RegionLoadResult open(const std::string& path, const RegionOpenOptions& options = {});
  // $XDG_CACHE_HOME/vendrosk, else ~/.cache/vendrosk.
  static std::filesystem::path preparedCacheFolder();

  // Adds the region's part to a prepared file (the other kits add theirs beside it).
  void writePrepared(PreparedFileWriter& file) const;
  // The region read from a prepared file; throws PreparedFormatError when it does not hold together.
  static std::shared_ptr<const Region> readPrepared(std::shared_ptr<const PreparedFile> file,
                                                    std::string path);
  // The prepared file this region lies in; null for a region read from its source.
  const std::shared_ptr<const PreparedFile>& preparedFile() const { return prepared_; }

  // The process-wide region, loaded once on first use from sharedPath(). When that load fails the
  // shared region is empty and sharedLoadError() says why.
  static std::shared_ptr<const Region> shared();
  static std::string sharedLoadError();
  // $VENDROSK_REGION, else the bundled Monaco extract, unless the app set a path first.
  static std::string sharedPath();
  // Chooses the file the shared region loads from (a command-line option); ignored once loaded.
  static void setSharedPath(std::string path);
  // How the shared region is opened (where prepared files go, who hears the progress); ignored
  // once loaded.
  static void setSharedOpenOptions(RegionOpenOptions options);
  // Makes a region the program loaded itself (to report its errors first) the shared one;
  // ignored once the shared region is loaded.
  static void setShared(std::shared_ptr<const Region> region);
  // Takes "--region <path>" or "--region=<path>" from a program's arguments (the last one wins)
  // as the shared path; returns the path taken, if any.
  static std::optional<std::string> configureFromArguments(int argc, const char* const* argv);

  const std::string& path() const { return path_; }
  const Array<Node>& nodes() const { return nodes_; }
  Roads roads() const;
  Areas areas() const;
  Places places() const;
  Ferries ferries() const;
  TurnRestrictions turnRestrictions() const;
  // Extent of everything loaded, in world space.
  const WorldBox& bounds() const { return bounds_; }
  // ISO 3166-1 alpha-2 code of the country the extract covers ("MC"); "" when it names none.
  const std::string& countryCode() const { return countryCode_; }

  // Every road, area or place whose bounding box meets `box` (each once, in no particular order).
  template <typename Visit>
  void forEachRoad(const WorldBox& box, Visit&& visit) const {
    roadGrid_.query(box, visit);
  }
  template <typename Visit>
  void forEachArea(const WorldBox& box, Visit&& visit) const {
    areaGrid_.query(box, visit);
  }
  template <typename Visit>
  void forEachPlace(const WorldBox& box, Visit&& visit) const {
    placeGrid_.query(box, visit);
  }

  // The same as sorted index lists (ascending), for callers that prefer values.
  std::vector<RoadIndex> roadsIn(const WorldBox& box) const;
  std::vector<AreaIndex> areasIn(const WorldBox& box) const;
  std::vector<PlaceIndex> placesIn(const WorldBox& box) const;

  Region();
  ~Region();
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

 private:
  friend class RegionBuilder;
  friend struct ReadRoad;
  friend struct ReadArea;
  friend struct ReadPlace;
  friend struct ReadFerry;
  friend struct ReadTurnRestriction;

  // Covers the items with the spatial grids, which keep their boxes: the items' bounds (of a
  // place, the box of its one point).
  void buildIndex(std::span<const WorldBox> roadBounds, std::span<const WorldBox> areaBounds,
                  std::span<const WorldPoint> placePoints);

  std::string path_;
  Array<Node> nodes_;
  // Roads, areas, places, ferries and restrictions: records in flat tables, built here or lying
  // in a prepared file.
  std::unique_ptr<RegionTables> tables_;
  WorldBox bounds_;
  std::string countryCode_;
  SpatialGrid roadGrid_;
  SpatialGrid areaGrid_;
  SpatialGrid placeGrid_;
  std::shared_ptr<const PreparedFile> prepared_;
};

struct RegionLoadResult {
  std::shared_ptr<const Region> region;  // null on failure
  std::string error;                     // empty on success; names the file otherwise
  explicit operator bool() const { return region != nullptr; }
};

}  // namespace geo
