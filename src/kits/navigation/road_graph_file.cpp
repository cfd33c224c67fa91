// The road graph's section of a prepared file: every array is used where it lies; only the road
// names and lane markings (a few short lists) are read back into values.

#include "kits/geo/prepared_file.h"
#include "kits/navigation/landmarks.h"
#include "kits/navigation/road_graph.h"

namespace nav {
namespace {

constexpr std::uint32_t kGraphSection = geo::sectionTag("ROAD");
constexpr std::uint32_t kLandmarkSection = geo::sectionTag("LMRK");

}  // namespace

void RoadGraph::writePrepared(geo::PreparedFileWriter& file, const Landmarks* landmarks) const {
  geo::SectionWriter out;
  out.array(coordinates_);
  out.array(arcs_);
  out.array(outOffsets_);
  out.array(inOffsets_);
  out.array(outList_);
  out.array(inList_);
  out.array(shapePoints_);
  out.value(std::uint64_t{names_.size()});
  for (const auto& name : names_) out.string(name);
  out.array(reachesMain_);
  out.array(reachedFromMain_);
  out.array(zones_);
  out.array(nodeZones_);
  out.array(speedLimits_);
  out.array(arcLanes_);
  out.value(std::uint64_t{laneSets_.size()});
  for (const auto& lanes : laneSets_) {
    out.value(std::uint64_t{lanes.size()});
    for (const auto& lane : lanes) out.array(lane);
  }
  out.array(forbiddenTurns_);
  out.array(viaCopyEntries_);
  out.array(pieces_);
  pieceGrid_.write(out);
  file.add(kGraphSection, out);
  if (!landmarks) return;
  geo::SectionWriter marks;
  marks.value(std::uint64_t{landmarks->count_});
  marks.array(landmarks->from_);
  marks.array(landmarks->to_);
  file.add(kLandmarkSection, marks);
}

std::shared_ptr<const RoadGraph> RoadGraph::readPrepared(
    const std::shared_ptr<const geo::PreparedFile>& file) {
  auto section = file->section(kGraphSection);
  if (!section) return nullptr;
  auto& in = *section;
  auto graph = std::make_shared<RoadGraph>();
  graph->coordinates_ = in.array<location::Coordinate>();
  graph->arcs_ = in.array<Arc>();
  graph->outOffsets_ = in.array<std::uint32_t>();
  graph->inOffsets_ = in.array<std::uint32_t>();
  graph->outList_ = in.array<ArcId>();
  graph->inList_ = in.array<ArcId>();
  graph->shapePoints_ = in.array<location::Coordinate>();
  graph->names_.resize(in.count(4));
  for (auto& name : graph->names_) name = in.string();
  graph->reachesMain_ = in.array<std::uint8_t>();
  graph->reachedFromMain_ = in.array<std::uint8_t>();
  graph->zones_ = in.array<std::uint32_t>();
  graph->nodeZones_ = in.array<std::uint32_t>();
  graph->speedLimits_ = in.array<float>();
  graph->arcLanes_ = in.array<std::uint32_t>();
  graph->laneSets_.resize(in.count(8));
  for (auto& lanes : graph->laneSets_) {
    lanes.resize(in.count(8));
    for (auto& lane : lanes) {
      const auto turns = in.array<geo::LaneTurn>();
      lane.assign(turns.begin(), turns.end());
    }
  }
  graph->forbiddenTurns_ = in.array<ArcPair>();
  graph->viaCopyEntries_ = in.array<ArcPair>();
  graph->pieces_ = in.array<Piece>();
  graph->pieceGrid_ = geo::SpatialGrid::read(in);
  if (!in.atEnd()) throw geo::PreparedFormatError("road graph section too long");

  // Sizes that every lookup relies on (the contents passed the file's checksums).
  const std::size_t nodes = graph->coordinates_.size(), arcs = graph->arcs_.size();
  const bool consistent = graph->outOffsets_.size() == nodes + 1 && graph->inOffsets_.size() == nodes + 1 &&
                          graph->outList_.size() == arcs && graph->inList_.size() == arcs &&
                          graph->outOffsets_.back() == arcs && graph->inOffsets_.back() == arcs &&
                          graph->reachesMain_.size() == nodes && graph->reachedFromMain_.size() == nodes &&
                          graph->zones_.size() == arcs && graph->nodeZones_.size() == nodes &&
                          graph->speedLimits_.size() == arcs && graph->arcLanes_.size() == arcs &&
                          !graph->names_.empty() && !graph->laneSets_.empty() &&
                          graph->pieceGrid_.size() == graph->pieces_.size();
  if (!consistent) throw geo::PreparedFormatError("road graph does not hold together");

  if (auto marks = file->section(kLandmarkSection)) {
    std::shared_ptr<Landmarks> landmarks(new Landmarks);
    landmarks->count_ = static_cast<std::size_t>(marks->value<std::uint64_t>());
    landmarks->from_ = marks->array<std::uint32_t>();
    landmarks->to_ = marks->array<std::uint32_t>();
    if (landmarks->from_.size() != nodes * landmarks->count_ ||
        landmarks->to_.size() != nodes * landmarks->count_)
      throw geo::PreparedFormatError("landmarks do not match the road graph");
    graph->landmarks_ = std::move(landmarks);
  }
  return graph;
}

}  // namespace nav
