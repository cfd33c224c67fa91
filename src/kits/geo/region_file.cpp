// The region's section of a prepared file: nodes, spatial grids and the tables of roads, areas,
// places, ferries and restrictions, all used where they lie. Their items are checked on the bytes
// read for the file's checksums when it is opened.

#include <vector>

#include "kits/geo/prepared_file.h"
#include "kits/geo/region.h"
#include "kits/geo/region_tables.h"

namespace geo {
namespace {

constexpr std::uint32_t kRegionSection = sectionTag("REGN");

struct PreparedRegionParts {
  Array<Node> nodes;
  WorldBox bounds;
  std::string countryCode;
  SpatialGrid roadGrid, areaGrid, placeGrid;
  RegionTables tables;

  // Throws PreparedFormatError when the section does not hold together; the checks of its items
  // are added to `itemChecks`.
  static PreparedRegionParts read(SectionReader& in, std::vector<ItemCheck>& itemChecks) {
    PreparedRegionParts parts;
    parts.nodes = in.array<Node>();
    parts.bounds = in.value<WorldBox>();
    parts.countryCode = in.string();
    parts.roadGrid = SpatialGrid::read(in, itemChecks);
    parts.areaGrid = SpatialGrid::read(in, itemChecks);
    parts.placeGrid = SpatialGrid::read(in, itemChecks);
    parts.tables = RegionTables::read(in, parts.nodes.size(), parts.roadGrid.size(), parts.areaGrid.size(),
                                      parts.placeGrid.size(), itemChecks);
    if (!in.atEnd()) throw PreparedFormatError("region section too long");
    return parts;
  }

  static std::vector<ItemCheck> checks(SectionReader& in) {
    std::vector<ItemCheck> itemChecks;
    read(in, itemChecks);
    return itemChecks;
  }
};

// Every prepared file is opened with its region's tables checked.
[[maybe_unused]] const bool kRegionCheckedWhenOpened =
    checkWhenOpened(kRegionSection, PreparedRegionParts::checks);

}  // namespace

void Region::writePrepared(PreparedFileWriter& file) const {
  SectionWriter out;
  out.array(nodes_);
  out.value(bounds_);
  out.string(countryCode_);
  roadGrid_.write(out);
  areaGrid_.write(out);
  placeGrid_.write(out);
  tables_->write(out);
  file.add(kRegionSection, out);
}

std::shared_ptr<const Region> Region::readPrepared(std::shared_ptr<const PreparedFile> file,
                                                   std::string path) {
  auto section = file->section(kRegionSection);
  if (!section) throw PreparedFormatError("no region section");
  if (!file->checkedWhenOpened(kRegionSection)) throw PreparedFormatError("region not checked");
  std::vector<ItemCheck> madeWhenOpened;
  PreparedRegionParts parts = PreparedRegionParts::read(*section, madeWhenOpened);
  auto region = std::make_shared<Region>();
  region->path_ = std::move(path);
  region->nodes_ = std::move(parts.nodes);
  region->bounds_ = parts.bounds;
  region->countryCode_ = std::move(parts.countryCode);
  region->roadGrid_ = std::move(parts.roadGrid);
  region->areaGrid_ = std::move(parts.areaGrid);
  region->placeGrid_ = std::move(parts.placeGrid);
  *region->tables_ = std::move(parts.tables);
  region->prepared_ = std::move(file);
  return region;
}

}  // namespace geo
