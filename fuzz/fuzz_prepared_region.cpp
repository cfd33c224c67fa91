// Any bytes as a prepared region file, opened as the app opens one from its cache folder: the
// region, its road graph with landmarks and its place index are each refused or usable, never a
// crash. Checksums catch damage, not a crafted file, so most inputs are first sealed: the first
// byte even, the rest is a list of sections (a 4-byte tag, a 4-byte little-endian length, the
// bytes) written with valid checksums; odd, the rest is the whole file as it lies in the cache.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "kits/geo/prepared_file.h"
#include "kits/geo/region.h"
#include "kits/navigation/road_graph.h"
#include "kits/navigation/router.h"
#include "kits/search/matching.h"
#include "kits/search/place_index_file.h"

namespace {

// The identity every file here claims for its source (the seeds carry the same).
constexpr geo::SourceIdentity kSource{4096, 1'700'000'000'000'000'000, 0x5eed5eed5eed5eedull};

const std::filesystem::path& scratchFile() {
  static const auto path =
      std::filesystem::temp_directory_path() / ("fuzz-prepared-" + std::to_string(::getpid()) + ".vregion");
  return path;
}

std::uint32_t read32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

void writeSealed(const std::uint8_t* data, std::size_t size) {
  geo::PreparedFileWriter file(scratchFile(), kSource);
  while (size >= 8) {
    const std::uint32_t tag = read32(data);
    const std::size_t length = std::min<std::size_t>(read32(data + 4), size - 8);
    geo::SectionWriter section;
    for (std::size_t i = 0; i < length; ++i) section.value(data[8 + i]);
    file.add(tag, section);
    data += 8 + length;
    size -= 8 + length;
  }
  file.commit();
}

// Reads every string and list of every item, as the map, router and search do: a slice that
// reached outside its table would be caught here by the sanitizers.
void use(const geo::Region& region) {
  const auto nodes = region.nodes().size();
  std::size_t seen = 0;
  const auto text = [&](std::string_view value) {
    for (char c : value) seen += static_cast<unsigned char>(c);
  };
  for (const auto& road : region.roads()) {
    for (geo::NodeIndex n : road.nodes)
      if (n >= nodes) std::abort();
    text(road.name);
    text(road.ref);
    for (const auto* lanes : {&road.turnLanesForward, &road.turnLanesBackward}) {
      for (const auto lane : *lanes) seen += lane.size();
      seen += geo::toTurnLanes(*lanes).size();
    }
  }
  for (const auto& area : region.areas()) {
    text(area.name);
    for (const auto& polygon : area.polygons) {
      for (const auto& point : polygon.outer) seen += point.x > 0;
      for (const auto ring : polygon.inners) seen += ring.size();
    }
  }
  for (const auto& place : region.places()) {
    for (auto value : {place.name, place.categoryKey, place.categoryValue, place.address.street,
                       place.address.houseNumber, place.address.postcode, place.address.city})
      text(value);
    for (const auto& [key, value] : place.tags) text(std::string(key) + std::string(value));
  }
  for (const auto& ferry : region.ferries()) {
    text(ferry.name);
    for (geo::NodeIndex n : ferry.nodes)
      if (n >= nodes) std::abort();
  }
  for (const auto& restriction : region.turnRestrictions()) {
    if (restriction.from >= region.roads().size() || restriction.to >= region.roads().size()) std::abort();
    for (geo::RoadIndex r : restriction.viaRoads) seen += region.roads().at(r).nodes.size();
  }
  region.forEachRoad(region.bounds(), [&](geo::RoadIndex r) { seen += region.roads().at(r).nodes.size(); });
  region.forEachArea(region.bounds(),
                     [&](geo::AreaIndex a) { seen += region.areas().at(a).polygons.size(); });
  region.forEachPlace(region.bounds(), [&](geo::PlaceIndex p) { seen += region.places().at(p).name.size(); });
  if (seen == 1) std::fputc(' ', stderr);  // keeps the reads
}

void use(const std::shared_ptr<const nav::RoadGraph>& graph) {
  if (graph->nodeCount() < 2) return;
  nav::Router router(graph);
  const nav::RouteOptions options(
      {nav::Waypoint(graph->coordinate(0)), nav::Waypoint(graph->coordinate(graph->nodeCount() - 1))});
  router.calculate(options);
}

void use(const search::PlaceIndex& index) {
  for (const char* query : {"a", "rue", "casino monte", "hotl"}) search::findMatches(index, query);
  for (search::EntryId id = 0; id < index.size(); ++id) index.entry(id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) {
    std::ofstream(scratchFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  } else {
    writeSealed(data + 1, size - 1);
  }
  auto opened = geo::PreparedFile::open(scratchFile(), kSource);
  std::filesystem::remove(scratchFile());
  if (!opened.file) return 0;
  // As the app does: the region, then its graph and index, each built from the region when the
  // file's own does not hold together.
  std::shared_ptr<const geo::Region> region;
  try {
    region = geo::Region::readPrepared(opened.file, "fuzz.osm.pbf");
  } catch (const geo::PreparedFormatError&) {
    return 0;
  }
  use(*region);
  use(nav::RoadGraph::fromRegion(*region));
  use(search::placeIndexOf(region));
  return 0;
}
