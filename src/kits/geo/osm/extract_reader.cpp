// Reads an OpenStreetMap extract into a Region with libosmium: one pass collects the multipolygon
// relations, a second pass turns roads, places and areas into the model.

#include "kits/geo/osm/extract_reader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <osmium/area/assembler.hpp>
#include <osmium/area/multipolygon_manager.hpp>
#include <osmium/handler.hpp>
#include <osmium/handler/node_locations_for_ways.hpp>
#include <osmium/index/map/flex_mem.hpp>
#include <osmium/io/reader.hpp>
#include <osmium/relations/relations_manager.hpp>
#include <osmium/visitor.hpp>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_map>

#include "kits/geo/coastline.h"
#include "kits/geo/osm/extract_formats.h"
#include "kits/geo/region.h"
#include "kits/geo/region_tables.h"
#include "kits/geo/tag_values.h"

namespace geo {
namespace {

// Valid while the object being read is.
std::string_view tagOrEmpty(const osmium::TagList& tags, const char* key) {
  const char* v = tags.get_value_by_key(key);
  return v ? std::string_view(v) : std::string_view();
}

bool isOneOf(std::string_view value, std::initializer_list<std::string_view> options) {
  for (auto option : options)
    if (value == option) return true;
  return false;
}

std::optional<std::pair<RoadClass, bool>> roadClassOf(std::string_view highway) {
  // A road whose class nobody has settled yet: routers drive it like a minor road.
  if (highway == "road") return std::make_pair(RoadClass::unclassified, false);
  bool link = false;
  if (highway.ends_with("_link")) {
    highway.remove_suffix(5);
    link = true;
  }
  auto roadClass = roadClassFromString(highway);
  if (!roadClass) return std::nullopt;
  if (link && *roadClass > RoadClass::tertiary) return std::nullopt;
  return std::make_pair(*roadClass, link);
}

bool isCarRoad(RoadClass c) {
  return c <= RoadClass::service;
}

// The most specific access tag for cars that says something decides: motorcar, then
// motor_vehicle, then vehicle, then access; without one, `byDefault`.
CarAccess carAccessOf(const osmium::TagList& tags, CarAccess byDefault) {
  for (const char* key : {"motorcar", "motor_vehicle", "vehicle", "access"}) {
    const char* v = tags.get_value_by_key(key);
    if (!v) continue;
    if (isOneOf(v, {"yes", "permissive", "designated", "official"})) return CarAccess::yes;
    if (isOneOf(v, {"destination", "private", "delivery", "agricultural", "forestry", "customers"}))
      return CarAccess::destination;
    if (isOneOf(v, {"no", "emergency", "psv", "bus", "discouraged"})) return CarAccess::no;
  }
  return byDefault;
}

CarAccess carAccessOf(const osmium::TagList& tags, RoadClass roadClass) {
  if (isCarRoad(roadClass)) return carAccessOf(tags, CarAccess::yes);
  if (roadClass == RoadClass::track) return carAccessOf(tags, CarAccess::no);
  return CarAccess::no;
}

// Whether a restriction's `except` list spares cars ("bicycle;motorcar", "motor_vehicle", ...).
bool exemptsCars(std::string_view except) {
  while (!except.empty()) {
    const auto semicolon = except.find(';');
    std::string_view item = except.substr(0, semicolon);
    while (item.starts_with(' ')) item.remove_prefix(1);
    while (item.ends_with(' ')) item.remove_suffix(1);
    if (isOneOf(item, {"motorcar", "motor_vehicle", "vehicle"})) return true;
    if (semicolon == std::string_view::npos) break;
    except.remove_prefix(semicolon + 1);
  }
  return false;
}

// A restriction relation as read, before its ways and node are matched to the region's roads.
struct RestrictionRelation {
  osmium::object_id_type id = 0;
  TurnRestriction::Kind kind = TurnRestriction::Kind::no;
  osmium::object_id_type fromWay = 0, toWay = 0;
  std::optional<osmium::object_id_type> viaNode;
  std::vector<osmium::object_id_type> viaWays;
};

// A damaged extract can hold a tag whose key or value has a NUL byte inside. The decoder stores it
// as it is, splitting the string in two, and the tag list's strings then no longer pair up: reading
// its last tag would run past the list's end. Applied before every other handler, this refuses
// such an object before anything reads its tags (the decoder gives every list its exact size).
class TagListGuard : public osmium::handler::Handler {
 public:
  void osm_object(const osmium::OSMObject& object) {
    const osmium::TagList& tags = object.tags();
    const auto* item = reinterpret_cast<const char*>(&tags);
    const bool sized = tags.byte_size() >= sizeof(osmium::TagList);
    const char* begin = item + sizeof(osmium::TagList);
    const char* end = sized ? item + tags.byte_size() : begin;
    const auto strings = std::count(begin, end, '\0');
    if (!sized || (begin != end && (end[-1] != '\0' || strings % 2 != 0)))
      throw std::runtime_error(std::string("damaged tags in ") + osmium::item_type_to_name(object.type()) +
                               " " + std::to_string(object.id()));
  }
};

// Collects the turn restrictions that bind cars: `restriction:motorcar` over `restriction`, none
// whose `except` spares cars, and only those with one from way, one to way and either one via
// node or via ways.
class RestrictionCollector : public osmium::handler::Handler {
 public:
  void relation(const osmium::Relation& relation) {
    const auto& tags = relation.tags();
    if (!tags.has_tag("type", "restriction")) return;
    const char* value = tags.get_value_by_key("restriction:motorcar");
    if (!value) value = tags.get_value_by_key("restriction");
    if (!value || exemptsCars(tagOrEmpty(tags, "except"))) return;
    RestrictionRelation r;
    r.id = relation.id();
    const std::string_view kind = value;
    if (kind.starts_with("no_"))
      r.kind = TurnRestriction::Kind::no;
    else if (kind.starts_with("only_"))
      r.kind = TurnRestriction::Kind::only;
    else
      return;
    int from = 0, to = 0;
    bool wellFormed = true;
    for (const auto& member : relation.members()) {
      const std::string_view role = member.role();
      const bool isWay = member.type() == osmium::item_type::way;
      if (role == "from") {
        wellFormed &= isWay;
        r.fromWay = member.ref();
        ++from;
      } else if (role == "to") {
        wellFormed &= isWay;
        r.toWay = member.ref();
        ++to;
      } else if (role == "via") {
        if (member.type() == osmium::item_type::node) {
          wellFormed &= !r.viaNode && r.viaWays.empty();
          r.viaNode = member.ref();
        } else {
          wellFormed &= isWay && !r.viaNode;
          r.viaWays.push_back(member.ref());
        }
      }
    }
    if (wellFormed && from == 1 && to == 1 && (r.viaNode || !r.viaWays.empty())) relations_.push_back(r);
  }

  const std::vector<RestrictionRelation>& relations() const { return relations_; }

 private:
  std::vector<RestrictionRelation> relations_;
};

OneWay oneWayOf(const osmium::TagList& tags, RoadClass roadClass, bool roundabout) {
  if (const char* v = tags.get_value_by_key("oneway")) {
    if (isOneOf(v, {"yes", "true", "1"})) return OneWay::forward;
    if (isOneOf(v, {"-1", "reverse"})) return OneWay::backward;
    if (isOneOf(v, {"no", "false", "0"})) return OneWay::no;
  }
  return (roundabout || roadClass == RoadClass::motorway) ? OneWay::forward : OneWay::no;
}

// The lane markings of one direction: its own `turn:lanes:forward`/`:backward`, or on a road
// driven only that way the plain `turn:lanes`.
TurnLanes turnLanesOf(const osmium::TagList& tags, const char* directionKey, bool onlyDirection) {
  if (const char* v = tags.get_value_by_key(directionKey)) return parseTurnLanes(v);
  if (const char* v = tags.get_value_by_key("turn:lanes"); v && onlyDirection) return parseTurnLanes(v);
  return {};
}

std::optional<AreaClass> areaClassOf(const osmium::TagList& tags) {
  const std::string_view building = tagOrEmpty(tags, "building");
  if (!building.empty() && building != "no") return AreaClass::building;
  const std::string_view natural = tagOrEmpty(tags, "natural");
  const std::string_view landuse = tagOrEmpty(tags, "landuse");
  const std::string_view leisure = tagOrEmpty(tags, "leisure");
  if (natural == "water" || isOneOf(landuse, {"reservoir", "basin"}) ||
      tagOrEmpty(tags, "waterway") == "riverbank" || leisure == "swimming_pool")
    return AreaClass::water;
  if (isOneOf(leisure, {"park", "garden", "nature_reserve", "playground", "dog_park"}))
    return AreaClass::park;
  if (isOneOf(leisure, {"pitch", "stadium", "track", "sports_centre"})) return AreaClass::pitch;
  if (isOneOf(landuse, {"forest"}) || isOneOf(natural, {"wood", "scrub"})) return AreaClass::forest;
  if (isOneOf(landuse, {"grass", "meadow", "recreation_ground", "village_green", "allotments", "orchard",
                        "vineyard", "farmland"}) ||
      isOneOf(natural, {"grassland", "heath"}))
    return AreaClass::grass;
  if (isOneOf(natural, {"beach", "sand", "bare_rock", "scree"})) return AreaClass::sand;
  if (landuse == "residential") return AreaClass::residential;
  if (isOneOf(landuse, {"commercial", "construction", "military", "railway"})) return AreaClass::commercial;
  if (isOneOf(landuse, {"industrial", "port", "harbour"})) return AreaClass::industrial;
  if (landuse == "retail") return AreaClass::retail;
  if (landuse == "cemetery" || tagOrEmpty(tags, "amenity") == "grave_yard") return AreaClass::cemetery;
  return std::nullopt;
}

// The tag that makes a named object a point of interest, in order of preference.
constexpr const char* kPoiKeys[] = {"amenity", "shop",     "tourism",    "leisure", "historic",
                                    "office",  "craft",    "healthcare", "railway", "public_transport",
                                    "aeroway", "man_made", "natural",    "sport",   "building"};

// A place as read from an object's tags, before it is added to the region (its texts lie in the
// object being read).
struct PlaceDraft {
  PlaceKind kind = PlaceKind::poi;
  std::string_view name, categoryKey, categoryValue;
  std::string_view street, houseNumber, postcode, city;
  std::vector<std::pair<std::string_view, std::string_view>> tags;
};

// Fills the category, name, address and tags of a place from an object's tags; false when the
// object is neither a settlement, a point of interest nor an address.
bool describePlace(const osmium::TagList& tags, PlaceDraft& place, bool allowBuildingOnly) {
  const char* name = tags.get_value_by_key("name");
  place.kind = PlaceKind::poi;
  place.name = place.categoryKey = place.categoryValue = {};
  place.street = tagOrEmpty(tags, "addr:street");
  place.houseNumber = tagOrEmpty(tags, "addr:housenumber");
  place.postcode = tagOrEmpty(tags, "addr:postcode");
  place.city = tagOrEmpty(tags, "addr:city");
  bool found = false;
  if (name && *name) {
    if (const char* p = tags.get_value_by_key("place")) {
      place.kind = PlaceKind::settlement;
      place.categoryKey = "place";
      place.categoryValue = p;
      found = true;
    } else {
      for (const char* key : kPoiKeys) {
        if (!allowBuildingOnly && std::string_view(key) == "building") continue;
        if (const char* v = tags.get_value_by_key(key); v && std::string_view(v) != "no") {
          place.kind = PlaceKind::poi;
          place.categoryKey = key;
          place.categoryValue = v;
          found = true;
          break;
        }
      }
    }
    if (found) place.name = name;
  }
  if (!found && !place.street.empty() && !place.houseNumber.empty()) {
    place.kind = PlaceKind::address;
    found = true;
  }
  if (!found) return false;
  place.tags.clear();
  for (const auto& tag : tags) place.tags.emplace_back(tag.key(), tag.value());
  return true;
}

Ring ringOf(const osmium::NodeRefList& refs, WorldBox& bounds) {
  Ring ring;
  ring.reserve(refs.size());
  for (const auto& ref : refs) {
    if (!ref.location().valid()) continue;
    WorldPoint p = toWorld({ref.location().lat(), ref.location().lon()});
    bounds.add(p);
    ring.push_back(p);
  }
  return ring;
}

// Area-weighted centre of a closed ring; the first point for degenerate rings.
WorldPoint centroid(const Ring& ring) {
  double a = 0, cx = 0, cy = 0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    const double cross = ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    a += cross;
    cx += (ring[i].x + ring[i + 1].x) * cross;
    cy += (ring[i].y + ring[i + 1].y) * cross;
  }
  if (std::abs(a) < 1e-30) return ring.empty() ? WorldPoint{} : ring.front();
  return {cx / (3 * a), cy / (3 * a)};
}

osmium::TagsFilter areaFilter() {
  osmium::TagsFilter filter{false};
  for (const char* key : {"building", "landuse", "natural", "leisure", "waterway", "amenity", "shop",
                          "tourism", "historic", "office", "addr:housenumber"})
    filter.add_rule(true, osmium::TagMatcher{key});
  return filter;
}

}  // namespace

class RegionBuilder : public osmium::handler::Handler {
 public:
  // Fills `region` from the extract at `path`; throws what libosmium throws.
  static void read(Region& region, const std::string& path, const RegionProgress& progress);

  explicit RegionBuilder(Region& region) : region_(region), tables_(*region.tables_) {}

  void node(const osmium::Node& node) {
    if (node.tags().empty() || !node.location().valid()) return;
    if (!describePlace(node.tags(), place_, false)) return;
    const location::Coordinate coordinate{node.location().lat(), node.location().lon()};
    addPlace(node.id(), coordinate, toWorld(coordinate));
  }

  void way(const osmium::Way& way) {
    const auto& tags = way.tags();
    if (tags.has_tag("natural", "coastline")) addCoastline(way);
    if (tags.has_tag("route", "ferry")) addFerry(way);
    const char* highway = tags.get_value_by_key("highway");
    if (!highway || tags.has_tag("area", "yes")) return;
    auto roadClass = roadClassOf(highway);
    if (!roadClass) return;
    WorldBox bounds;
    nodes_.clear();
    for (const auto& ref : way.nodes()) {
      if (!ref.location().valid()) continue;
      nodes_.push_back(nodeFor(ref));
      bounds.add(region_.nodes_[nodes_.back()].world);
    }
    if (nodes_.size() < 2) return;
    RoadRecord road{};
    road.osmId = way.id();
    road.roadClass = roadClass->first;
    road.isLink = roadClass->second;
    road.carAccess = carAccessOf(tags, road.roadClass);
    const std::string_view junction = tagOrEmpty(tags, "junction");
    road.roundabout = junction == "roundabout" || junction == "circular";
    road.oneWay = oneWayOf(tags, road.roadClass,
                           road.roundabout || (road.isLink && road.roadClass == RoadClass::motorway));
    if (const char* speed = tags.get_value_by_key("maxspeed")) {
      if (const auto kmh = parseMaxSpeedKmh(speed)) {
        road.maxSpeedKmh = *kmh;
        road.hasMaxSpeed = true;
      }
    }
    road.lanesForward =
        tables_.addLanes(turnLanesOf(tags, "turn:lanes:forward", road.oneWay == OneWay::forward));
    road.lanesBackward =
        tables_.addLanes(turnLanesOf(tags, "turn:lanes:backward", road.oneWay == OneWay::backward));
    road.name = tables_.addText(tagOrEmpty(tags, "name"));
    road.ref = tables_.addText(tagOrEmpty(tags, "ref"));
    road.nodes = tables_.addNodes(nodes_);
    roadOfWay_.emplace(way.id(), static_cast<RoadIndex>(tables_.roads.size()));
    tables_.roads.push_back(road);
    roadBounds_.push_back(bounds);
  }

  void area(const osmium::Area& area) {
    const auto& tags = area.tags();
    WorldBox bounds;
    std::vector<Polygon> polygons;
    for (const auto& outer : area.outer_rings()) {
      Polygon polygon;
      polygon.outer = ringOf(outer, bounds);
      for (const auto& inner : area.inner_rings(outer)) polygon.inners.push_back(ringOf(inner, bounds));
      if (polygon.outer.size() >= 4) polygons.push_back(std::move(polygon));
    }
    if (polygons.empty()) return;

    if (describePlace(tags, place_, true)) {
      const WorldPoint world = centroid(polygons.front().outer);
      addPlace(area.orig_id(), toCoordinate(world), world);
    }
    auto areaClass = areaClassOf(tags);
    if (!areaClass) return;
    AreaRecord record{};
    record.osmId = area.orig_id();
    record.areaClass = *areaClass;
    record.name = tables_.addText(tagOrEmpty(tags, "name"));
    if (const char* h = tags.get_value_by_key("height")) {
      if (const auto metres = parseLengthMetres(h)) {
        record.heightMetres = *metres;
        record.hasHeight = true;
      }
    }
    if (const char* l = tags.get_value_by_key("building:levels")) {
      if (const auto levels = parseCount(l)) {
        record.levels = *levels;
        record.hasLevels = true;
      }
    }
    record.polygons = tables_.addPolygons(polygons);
    tables_.areas.push_back(record);
    areaBounds_.push_back(bounds);
  }

  // Matches restrictions to the roads and node they name; those naming anything not loaded (a
  // footway, a way cut off by the extract's edge) are dropped.
  void addTurnRestrictions(const std::vector<RestrictionRelation>& relations) {
    std::vector<RoadIndex> viaRoads;
    for (const RestrictionRelation& r : relations) {
      const auto from = roadOfWay_.find(r.fromWay), to = roadOfWay_.find(r.toWay);
      if (from == roadOfWay_.end() || to == roadOfWay_.end()) continue;
      RestrictionRecord restriction{};
      restriction.osmId = r.id;
      restriction.kind = r.kind;
      restriction.from = from->second;
      restriction.to = to->second;
      restriction.viaNode = RestrictionRecord::kNoViaNode;
      if (r.viaNode) {
        const auto via = nodeIndex_.find(*r.viaNode);
        if (via == nodeIndex_.end()) continue;
        restriction.viaNode = via->second;
      }
      viaRoads.clear();
      for (const auto way : r.viaWays) {
        const auto via = roadOfWay_.find(way);
        if (via == roadOfWay_.end()) break;
        viaRoads.push_back(via->second);
      }
      if (viaRoads.size() != r.viaWays.size()) continue;
      restriction.viaRoads = tables_.addViaRoads(viaRoads);
      tables_.restrictions.push_back(restriction);
    }
  }

  // Closes the sea against `extent`, or without one the data's own extent, once every way has
  // been read; then files everything in the spatial grids.
  void finish(WorldBox extent) {
    if (extent.isEmpty()) {
      for (const auto* boxes : {&roadBounds_, &areaBounds_})
        for (const WorldBox& box : *boxes) extent.add(box);
      for (const WorldPoint& point : placePoints_) extent.add(point);
    }
    auto sea = seaPolygons(joinCoastlines(std::move(coastlineWays_)), extent);
    if (!sea.empty()) {
      AreaRecord record{};
      record.areaClass = AreaClass::water;
      record.name = tables_.addText("sea");
      record.polygons = tables_.addPolygons(sea);
      WorldBox bounds;
      for (const auto& polygon : sea)
        for (const auto& p : polygon.outer) bounds.add(p);
      // The sea goes first so that harbours, islands and everything else draw above it.
      auto& areas = tables_.areas.owned();
      areas.insert(areas.begin(), record);
      areaBounds_.insert(areaBounds_.begin(), bounds);
    }
    region_.buildIndex(roadBounds_, areaBounds_, placePoints_);
  }

 private:
  NodeIndex nodeFor(const osmium::NodeRef& ref) {
    auto [it, inserted] = nodeIndex_.try_emplace(ref.ref(), static_cast<NodeIndex>(region_.nodes_.size()));
    if (inserted) {
      Node node;
      node.osmId = ref.ref();
      node.coordinate = {ref.location().lat(), ref.location().lon()};
      node.world = toWorld(node.coordinate);
      region_.nodes_.push_back(node);
    }
    return it->second;
  }

  // Adds the place describePlace last filled in place_ (it sets every field each time).
  void addPlace(std::int64_t osmId, location::Coordinate coordinate, WorldPoint world) {
    PlaceRecord record{};
    record.osmId = osmId;
    record.kind = place_.kind;
    record.coordinate = coordinate;
    record.name = tables_.addText(place_.name);
    record.categoryKey = tables_.addText(place_.categoryKey);
    record.categoryValue = tables_.addText(place_.categoryValue);
    record.street = tables_.addText(place_.street);
    record.houseNumber = tables_.addText(place_.houseNumber);
    record.postcode = tables_.addText(place_.postcode);
    record.city = tables_.addText(place_.city);
    record.tags = tables_.addTags(place_.tags);
    tables_.places.push_back(record);
    placePoints_.push_back(world);
  }

  void addFerry(const osmium::Way& way) {
    // Ferries carry no cars unless tagged to.
    if (carAccessOf(way.tags(), CarAccess::no) != CarAccess::yes) return;
    nodes_.clear();
    for (const auto& ref : way.nodes()) {
      if (ref.location().valid()) nodes_.push_back(nodeFor(ref));
    }
    if (nodes_.size() < 2) return;
    FerryRecord ferry{};
    ferry.osmId = way.id();
    ferry.name = tables_.addText(tagOrEmpty(way.tags(), "name"));
    if (const char* duration = way.tags().get_value_by_key("duration")) {
      if (const auto seconds = parseDurationSeconds(duration)) {
        ferry.durationSeconds = *seconds;
        ferry.hasDuration = true;
      }
    }
    ferry.nodes = tables_.addNodes(nodes_);
    tables_.ferries.push_back(ferry);
  }

  void addCoastline(const osmium::Way& way) {
    CoastlineWay line;
    WorldBox ignored;
    line.points = ringOf(way.nodes(), ignored);
    if (line.points.size() < 2) return;
    line.firstNode = way.nodes().front().ref();
    line.lastNode = way.nodes().back().ref();
    coastlineWays_.push_back(std::move(line));
  }

  Region& region_;
  RegionTables& tables_;
  // The items' bounds, for the spatial grids.
  std::vector<WorldBox> roadBounds_, areaBounds_;
  std::vector<WorldPoint> placePoints_;
  // Reused for every object read.
  PlaceDraft place_;
  std::vector<NodeIndex> nodes_;
  std::unordered_map<osmium::object_id_type, NodeIndex> nodeIndex_;
  std::unordered_map<osmium::object_id_type, RoadIndex> roadOfWay_;
  std::vector<CoastlineWay> coastlineWays_;
};

// Finds the country an extract covers: of the national boundaries (admin_level 2) tagged with
// an ISO 3166-1 code, the one with the largest share of its member ways inside the extract. An
// extract of a country holds its whole border; its neighbours show only a few ways of theirs.
class CountryCollector : public osmium::handler::Handler {
 public:
  void relation(const osmium::Relation& relation) {
    const auto& tags = relation.tags();
    const char* code = tags.get_value_by_key("ISO3166-1");
    if (!code || !*code || !tags.has_tag("boundary", "administrative") || !tags.has_tag("admin_level", "2"))
      return;
    const std::size_t country = countries_.size();
    countries_.push_back({code, 0, 0});
    for (const auto& member : relation.members()) {
      if (member.type() != osmium::item_type::way) continue;
      ++countries_.back().memberWays;
      countriesOfWay_[member.ref()].push_back(country);
    }
  }
  void way(const osmium::Way& way) {
    const auto it = countriesOfWay_.find(way.id());
    if (it == countriesOfWay_.end()) return;
    for (std::size_t country : it->second) ++countries_[country].waysPresent;
  }
  std::string countryCode() const {
    const Country* best = nullptr;
    for (const Country& c : countries_) {
      if (c.waysPresent == 0) continue;
      // Compares waysPresent / memberWays without dividing.
      if (!best || c.waysPresent * best->memberWays > best->waysPresent * c.memberWays) best = &c;
    }
    return best ? best->code : std::string();
  }

 private:
  struct Country {
    std::string code;
    std::size_t memberWays = 0;
    std::size_t waysPresent = 0;
  };
  std::vector<Country> countries_;
  std::unordered_map<osmium::object_id_type, std::vector<std::size_t>> countriesOfWay_;
};

void RegionBuilder::read(Region& region, const std::string& path, const RegionProgress& progress) {
  region.path_ = path;
  using Index = osmium::index::map::FlexMem<osmium::unsigned_object_id_type, osmium::Location>;
  using LocationHandler = osmium::handler::NodeLocationsForWays<Index>;

  const osmium::io::File file{path};
  osmium::area::Assembler::config_type config;
  osmium::area::MultipolygonManager<osmium::area::Assembler> multipolygons{config, areaFilter()};
  TagListGuard tagListGuard;
  RestrictionCollector restrictions;
  CountryCollector countries;
  std::error_code ec;
  const double fileSize = std::max<double>(1, static_cast<double>(std::filesystem::file_size(path, ec)));
  // The relations pass reads the file once quickly; the second pass does the work.
  const auto report = [&](const osmium::io::Reader& reader, double from, double to, const char* stage) {
    if (progress)
      progress(from + (to - from) * std::min(1.0, static_cast<double>(reader.offset()) / fileSize), stage);
  };
  {
    // Relations first, so that the second pass can hand multipolygons their member ways.
    osmium::io::Reader relations{file, osmium::osm_entity_bits::relation, osmium::io::read_meta::no};
    while (osmium::memory::Buffer buffer = relations.read()) {
      osmium::apply(buffer, tagListGuard, multipolygons, restrictions, countries);
      report(relations, 0, 0.15, "Reading relations");
    }
    relations.close();
    multipolygons.prepare_for_lookup();
  }

  Index index;
  LocationHandler locations{index};
  locations.ignore_errors();  // ways cut at the extract's edge keep their inside part
  RegionBuilder builder{region};
  osmium::io::Reader reader{file, osmium::osm_entity_bits::node | osmium::osm_entity_bits::way,
                            osmium::io::read_meta::no};
  WorldBox extent;
  if (const osmium::Box box = reader.header().box(); box.valid()) {
    extent.add(toWorld({box.bottom_left().lat(), box.bottom_left().lon()}));
    extent.add(toWorld({box.top_right().lat(), box.top_right().lon()}));
  }
  auto areas =
      multipolygons.handler([&builder](osmium::memory::Buffer&& buffer) { osmium::apply(buffer, builder); });
  while (osmium::memory::Buffer buffer = reader.read()) {
    osmium::apply(buffer, tagListGuard, locations, builder, countries, areas);
    report(reader, 0.15, 1.0, "Reading roads and places");
  }
  reader.close();
  builder.addTurnRestrictions(restrictions.relations());
  region.countryCode_ = countries.countryCode();
  builder.finish(extent);
}

RegionLoadResult readExtract(const std::string& path, const RegionProgress& progress) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return {nullptr, path + ": no such file, or not a regular file"};
  if (std::filesystem::file_size(path, ec) == 0 || ec) return {nullptr, path + ": the file is empty"};
  if (!osm::pbfFormatRegistered() || !osm::textFormatsRegistered())
    return {nullptr, path + ": could not be read: this build reads no OpenStreetMap formats"};
  auto region = std::make_shared<Region>();
  try {
    RegionBuilder::read(*region, path, progress);
  } catch (const std::exception& e) {
    return {nullptr, path + ": could not be read: " + e.what()};
  } catch (...) {
    return {nullptr, path + ": could not be read"};
  }
  if (region->roads().empty() && region->areas().empty() && region->places().empty())
    return {nullptr, path + ": contains no map data"};
  return {std::move(region), {}};
}

}  // namespace geo
