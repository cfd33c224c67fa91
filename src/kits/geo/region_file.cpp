// The region's section of a prepared file. Nodes and the spatial grids are used where they lie;
// roads, areas, places, ferries and restrictions (strings and nested lists) are read back into
// their values, a copy of bytes with no parsing, on a thread of their own.

#include <atomic>
#include <filesystem>
#include <future>
#include <iostream>

#include "kits/geo/prepared_file.h"
#include "kits/geo/region.h"

namespace geo {
namespace {

template <typename T>
void writeOptional(SectionWriter& out, const std::optional<T>& value) {
  out.value(std::uint8_t{value.has_value()});
  if (value) out.value(*value);
}

template <typename T>
std::optional<T> readOptional(SectionReader& in) {
  if (in.value<std::uint8_t>() == 0) return std::nullopt;
  return in.value<T>();
}

template <typename T>
std::vector<T> readVector(SectionReader& in) {
  const auto array = in.array<T>();
  return {array.begin(), array.end()};
}

void writeLanes(SectionWriter& out, const TurnLanes& lanes) {
  out.value(std::uint64_t{lanes.size()});
  for (const auto& lane : lanes) out.array(lane);
}

TurnLanes readLanes(SectionReader& in) {
  TurnLanes lanes(in.count(8));
  for (auto& lane : lanes) lane = readVector<LaneTurn>(in);
  return lanes;
}

void writeRoad(SectionWriter& out, const Road& road) {
  out.value(road.osmId);
  out.value(road.roadClass);
  out.value(road.isLink);
  out.value(road.carAccess);
  out.value(road.oneWay);
  out.value(road.roundabout);
  writeOptional(out, road.maxSpeedKmh);
  writeLanes(out, road.turnLanesForward);
  writeLanes(out, road.turnLanesBackward);
  out.string(road.name);
  out.string(road.ref);
  out.array(road.nodes);
  out.value(road.bounds);
}

Road readRoad(SectionReader& in) {
  Road road;
  road.osmId = in.value<std::int64_t>();
  road.roadClass = in.value<RoadClass>();
  road.isLink = in.value<std::uint8_t>() != 0;
  road.carAccess = in.value<CarAccess>();
  road.oneWay = in.value<OneWay>();
  road.roundabout = in.value<std::uint8_t>() != 0;
  road.maxSpeedKmh = readOptional<double>(in);
  road.turnLanesForward = readLanes(in);
  road.turnLanesBackward = readLanes(in);
  road.name = in.string();
  road.ref = in.string();
  road.nodes = readVector<NodeIndex>(in);
  road.bounds = in.value<WorldBox>();
  return road;
}

void writeArea(SectionWriter& out, const Area& area) {
  out.value(area.osmId);
  out.value(area.areaClass);
  out.string(area.name);
  writeOptional(out, area.heightMetres);
  writeOptional(out, area.levels);
  out.value(std::uint64_t{area.polygons.size()});
  for (const Polygon& polygon : area.polygons) {
    out.array(polygon.outer);
    out.value(std::uint64_t{polygon.inners.size()});
    for (const Ring& inner : polygon.inners) out.array(inner);
  }
  out.value(area.bounds);
}

Area readArea(SectionReader& in) {
  Area area;
  area.osmId = in.value<std::int64_t>();
  area.areaClass = in.value<AreaClass>();
  area.name = in.string();
  area.heightMetres = readOptional<double>(in);
  area.levels = readOptional<int>(in);
  area.polygons.resize(in.count(16));
  for (Polygon& polygon : area.polygons) {
    polygon.outer = readVector<WorldPoint>(in);
    polygon.inners.resize(in.count(8));
    for (Ring& inner : polygon.inners) inner = readVector<WorldPoint>(in);
  }
  area.bounds = in.value<WorldBox>();
  return area;
}

void writePlace(SectionWriter& out, const Place& place) {
  out.value(place.osmId);
  out.value(place.kind);
  out.string(place.name);
  out.string(place.categoryKey);
  out.string(place.categoryValue);
  out.value(place.coordinate);
  out.value(place.world);
  out.string(place.address.street);
  out.string(place.address.houseNumber);
  out.string(place.address.postcode);
  out.string(place.address.city);
  out.value(std::uint64_t{place.tags.size()});
  for (const auto& [key, value] : place.tags) {
    out.string(key);
    out.string(value);
  }
}

Place readPlace(SectionReader& in) {
  Place place;
  place.osmId = in.value<std::int64_t>();
  place.kind = in.value<PlaceKind>();
  place.name = in.string();
  place.categoryKey = in.string();
  place.categoryValue = in.string();
  place.coordinate = in.value<location::Coordinate>();
  place.world = in.value<WorldPoint>();
  place.address.street = in.string();
  place.address.houseNumber = in.string();
  place.address.postcode = in.string();
  place.address.city = in.string();
  place.tags.resize(in.count(8));
  for (auto& [key, value] : place.tags) {
    key = in.string();
    value = in.string();
  }
  return place;
}

void writeFerry(SectionWriter& out, const Ferry& ferry) {
  out.value(ferry.osmId);
  out.string(ferry.name);
  writeOptional(out, ferry.durationSeconds);
  out.array(ferry.nodes);
}

Ferry readFerry(SectionReader& in) {
  Ferry ferry;
  ferry.osmId = in.value<std::int64_t>();
  ferry.name = in.string();
  ferry.durationSeconds = readOptional<double>(in);
  ferry.nodes = readVector<NodeIndex>(in);
  return ferry;
}

void writeRestriction(SectionWriter& out, const TurnRestriction& r) {
  out.value(r.osmId);
  out.value(r.kind);
  out.value(r.from);
  writeOptional(out, r.viaNode);
  out.array(r.viaRoads);
  out.value(r.to);
}

TurnRestriction readRestriction(SectionReader& in) {
  TurnRestriction r;
  r.osmId = in.value<std::int64_t>();
  r.kind = in.value<TurnRestriction::Kind>();
  r.from = in.value<RoadIndex>();
  r.viaNode = readOptional<NodeIndex>(in);
  r.viaRoads = readVector<RoadIndex>(in);
  r.to = in.value<RoadIndex>();
  return r;
}

template <typename Item, typename Write>
void writeAll(SectionWriter& out, const std::vector<Item>& items, Write write) {
  out.value(std::uint64_t{items.size()});
  for (const Item& item : items) write(out, item);
}

template <typename Item>
void readAll(SectionReader& in, std::vector<Item>& items, Item (*read)(SectionReader&)) {
  items.resize(in.count(8));
  for (Item& item : items) item = read(in);
}

// Indices read from the file must stay inside the region, whatever the file says.
void checkIndices(std::size_t nodeCount, const std::vector<Road>& roads, const std::vector<Ferry>& ferries,
                  const std::vector<TurnRestriction>& restrictions) {
  const auto roadCount = roads.size();
  // Roads and ferries have at least two nodes.
  const auto nodesOk = [&](const std::vector<NodeIndex>& nodes) {
    if (nodes.size() < 2) return false;
    for (NodeIndex n : nodes)
      if (n >= nodeCount) return false;
    return true;
  };
  for (const Road& road : roads)
    if (!nodesOk(road.nodes)) throw PreparedFormatError("road node out of range");
  for (const Ferry& ferry : ferries)
    if (!nodesOk(ferry.nodes)) throw PreparedFormatError("ferry node out of range");
  for (const TurnRestriction& r : restrictions) {
    bool ok = r.from < roadCount && r.to < roadCount && (!r.viaNode || *r.viaNode < nodeCount);
    for (RoadIndex via : r.viaRoads) ok &= via < roadCount;
    if (!ok) throw PreparedFormatError("restriction out of range");
  }
}

constexpr std::uint32_t kRegionSection = sectionTag("REGN");

}  // namespace

struct Region::Decoding {
  std::shared_future<void> done;
  std::atomic<bool> ready = false;
};

Region::~Region() {
  // The decoding thread writes into this region.
  if (decoding_) decoding_->done.wait();
}

void Region::awaitDecoding() const {
  if (!decoding_ || decoding_->ready.load(std::memory_order_acquire)) return;
  const std::shared_future<void> done = decoding_->done;
  done.wait();
}

void Region::writePrepared(PreparedFileWriter& file) const {
  SectionWriter out;
  out.array(nodes_);
  out.value(bounds_);
  out.string(countryCode_);
  roadGrid_.write(out);
  areaGrid_.write(out);
  placeGrid_.write(out);
  writeAll(out, roads_, writeRoad);
  writeAll(out, areas_, writeArea);
  writeAll(out, places_, writePlace);
  writeAll(out, ferries_, writeFerry);
  writeAll(out, turnRestrictions_, writeRestriction);
  file.add(kRegionSection, out);
}

std::shared_ptr<const Region> Region::readPrepared(std::shared_ptr<const PreparedFile> file,
                                                   std::string path) {
  auto section = file->section(kRegionSection);
  if (!section) throw PreparedFormatError("no region section");
  SectionReader& in = *section;
  auto region = std::make_shared<Region>();
  region->path_ = std::move(path);
  region->nodes_ = in.array<Node>();
  region->bounds_ = in.value<WorldBox>();
  region->countryCode_ = in.string();
  region->roadGrid_ = SpatialGrid::read(in);
  region->areaGrid_ = SpatialGrid::read(in);
  region->placeGrid_ = SpatialGrid::read(in);
  region->prepared_ = std::move(file);
  region->decoding_ = std::make_shared<Decoding>();
  Region* target = region.get();
  region->decoding_->done =
      std::async(std::launch::async, [target, in]() mutable {
        try {
          readAll(in, target->roads_, readRoad);
          readAll(in, target->areas_, readArea);
          readAll(in, target->places_, readPlace);
          readAll(in, target->ferries_, readFerry);
          readAll(in, target->turnRestrictions_, readRestriction);
          if (!in.atEnd()) throw PreparedFormatError("region section too long");
          if (target->roadGrid_.size() != target->roads_.size() ||
              target->areaGrid_.size() != target->areas_.size() ||
              target->placeGrid_.size() != target->places_.size())
            throw PreparedFormatError("spatial grids do not match the region");
          checkIndices(target->nodes_.size(), target->roads_, target->ferries_, target->turnRestrictions_);
        } catch (const PreparedFormatError& e) {
          // Only a file whose writer and reader disagree gets here (it passed its checksums):
          // the region stays empty rather than wrong, and the file goes, so that the next start
          // prepares it again instead of finding the same fault.
          std::cerr << "vendrosk: prepared region " << target->prepared_->path().string()
                    << " does not hold together: " << e.what() << "; it will be prepared again\n";
          std::error_code ignored;
          std::filesystem::remove(target->prepared_->path(), ignored);
          target->roads_.clear();
          target->areas_.clear();
          target->places_.clear();
          target->ferries_.clear();
          target->turnRestrictions_.clear();
          target->roadGrid_ = {};
          target->areaGrid_ = {};
          target->placeGrid_ = {};
        }
        target->decoding_->ready.store(true, std::memory_order_release);
      }).share();
  return region;
}

}  // namespace geo
