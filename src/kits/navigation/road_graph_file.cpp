// The road graph's section of a prepared file: every array is used where it lies.

#include <algorithm>
#include <bit>
#include <limits>

#include "kits/geo/prepared_file.h"
#include "kits/navigation/landmarks.h"
#include "kits/navigation/road_graph.h"

namespace nav {
namespace {

// Reads and writes the road graph as one section of a prepared file, with its landmarks in an
// optional second section. The arrays are written and read in one fixed order. Reading checks
// their sizes at once. For the large arrays it only lists item checks, which are run when the file
// is opened. `preparedItemChecks` is registered so that opening a file gathers those checks.
// `readPrepared` then refuses a graph section that was not checked that way, and it adds the
// landmarks only when their table sizes match the graph's node count.
constexpr std::uint32_t kGraphSection = geo::sectionTag("ROAD");
constexpr std::uint32_t kLandmarkSection = geo::sectionTag("LMRK");
// Bounds the landmark count before it is multiplied by the node count in `readPrepared`, so that
// product stays small.
constexpr std::uint64_t kMaxLandmarks = 256;

// Costs are finite and not negative: as bits, below those of infinity (a sign or a number that
// is none lies above).
bool areFiniteCosts(float a, float b) {
  // As unsigned bits, 1.0f is 0x3F800000, which is below infinity's 0x7F800000 and is accepted.
  // Every negative value has the sign bit set, even -0.0f at 0x80000000, and lies above, as does
  // every NaN, so one comparison of the larger of the two rejects them all.
  return std::max(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)) <
         std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
}

}  // namespace

// Every index a lookup follows stays inside the graph, whatever the file says (a crafted file
// can carry valid checksums). Sizes are checked here; the items of the large arrays are listed
// in `itemChecks`, to be checked on the bytes read for the file's checksums when it is opened.
void RoadGraph::listChecks(const RoadGraph& g, std::vector<geo::ItemCheck>& itemChecks) {
  const std::size_t nodes = g.coordinates_.size(), arcs = g.arcs_.size();
  // Each per-arc and per-node array must match the arc count or node count. The offset tables need
  // at least a leading entry, so the subtractions below cannot wrap.
  const bool sized =
      g.outList_.size() == arcs && g.inList_.size() == arcs && g.reachesMain_.size() == nodes &&
      g.reachedFromMain_.size() == nodes && g.zones_.size() == arcs && g.nodeZones_.size() == nodes &&
      g.speedLimits_.size() == arcs && g.arcLanes_.size() == arcs && g.nameStarts_.size() >= 2 &&
      g.laneSetStarts_.size() >= 2 && !g.laneStarts_.empty() && g.pieceGrid_.size() == g.pieces_.size();
  // Throwing here stops `readSection` before any item check is listed for a graph whose sizes are
  // wrong.
  if (!sized) throw geo::PreparedFormatError("road graph does not hold together");
  const auto isArc = [arcs](ArcId id) { return id < arcs; };
  // Both arcs of the pair are always tested; `&` on the two bools gives the same answer as `&&`
  // without a branch.
  const auto isArcPair = [isArc](const ArcPair& p) { return isArc(p.in) & isArc(p.out); };
  // An offsets table of n+1 entries describes n items; for example, nameStarts_ {0, 5, 9} holds
  // two names in 9 characters of nameText_.
  const std::size_t names = g.nameStarts_.size() - 1, shapePoints = g.shapePoints_.size(),
                    laneSets = g.laneSetStarts_.size() - 1, lanes = g.laneStarts_.size() - 1;
  itemChecks.push_back(geo::offsetsCheck(g.nameStarts_, names, g.nameText_.size()));
  // Chains the lane tables: a lane set indexes a range of lanes, and a lane indexes a range of
  // laneTurns_, each bounded by the next table's size.
  itemChecks.push_back(geo::offsetsCheck(g.laneSetStarts_, laneSets, lanes));
  itemChecks.push_back(geo::offsetsCheck(g.laneStarts_, lanes, g.laneTurns_.size()));
  itemChecks.push_back(geo::ItemCheck::of(
      g.laneTurns_, [](geo::LaneTurn turn) { return turn <= geo::LaneTurn::mergeToRight; }));
  itemChecks.push_back(geo::offsetsCheck(g.outOffsets_, nodes, arcs));
  itemChecks.push_back(geo::offsetsCheck(g.inOffsets_, nodes, arcs));
  // The lambda captures the counts by value, because the check outlives this call and runs later
  // on the file's bytes.
  itemChecks.push_back(geo::ItemCheck::of(g.arcs_, [=](const Arc& a) {
    // `&` rather than `&&`: every field is read anyway, and branches would slow the loop down.
    return (std::max(a.from, a.to) < nodes) & ((a.twin == kNoId) | (a.twin < arcs)) & (a.name < names) &
           (std::uint64_t{a.shapeBegin} + a.shapeCount <= shapePoints) &
           (a.roadClass <= geo::RoadClass::steps) & areFiniteCosts(a.length, a.time);
  }));
  itemChecks.push_back(geo::ItemCheck::of(g.outList_, isArc));
  itemChecks.push_back(geo::ItemCheck::of(g.inList_, isArc));
  itemChecks.push_back(
      geo::ItemCheck::of(g.arcLanes_, [laneSets](std::uint32_t lanes) { return lanes < laneSets; }));
  itemChecks.push_back(geo::ItemCheck::inOrder(g.forbiddenTurns_, isArcPair));
  itemChecks.push_back(geo::ItemCheck::inOrder(g.viaCopyEntries_, isArcPair));
  // Pieces are what the spatial grid finds, so each piece's arc must be a real arc before a
  // nearby-road search follows it.
  itemChecks.push_back(geo::ItemCheck::of(g.pieces_, [isArc](const Piece& p) { return isArc(p.arc); }));
}

void RoadGraph::writePrepared(geo::PreparedFileWriter& file, const Landmarks* landmarks) const {
  // The arrays must be written in exactly the order `readSection` reads them back, because the
  // section carries no names for them.
  geo::SectionWriter out;
  out.array(coordinates_);
  out.array(arcs_);
  out.array(outOffsets_);
  out.array(inOffsets_);
  out.array(outList_);
  out.array(inList_);
  out.array(shapePoints_);
  out.array(nameText_);
  out.array(nameStarts_);
  out.array(reachesMain_);
  out.array(reachedFromMain_);
  out.array(zones_);
  out.array(nodeZones_);
  out.array(speedLimits_);
  out.array(arcLanes_);
  out.array(laneSetStarts_);
  out.array(laneStarts_);
  out.array(laneTurns_);
  out.array(forbiddenTurns_);
  out.array(viaCopyEntries_);
  out.array(pieces_);
  // The grid writes its own data last, after the pieces it refers to, and `SpatialGrid::read`
  // consumes it in that same place.
  pieceGrid_.write(out);
  file.add(kGraphSection, out);
  // Without landmarks only the graph section is written, and `readPrepared` then leaves the
  // graph's landmarks unset.
  if (!landmarks) return;
  geo::SectionWriter marks;
  // The count is stored as a fixed 64-bit value so its width does not depend on the platform's
  // size_t; `readPrepared` reads it back as std::uint64_t.
  marks.value(std::uint64_t{landmarks->count_});
  marks.array(landmarks->from_);
  marks.array(landmarks->to_);
  file.add(kLandmarkSection, marks);
}

std::shared_ptr<RoadGraph> RoadGraph::readSection(geo::SectionReader& in,
                                                  std::vector<geo::ItemCheck>& itemChecks) {
  auto graph = std::make_shared<RoadGraph>();
  graph->coordinates_ = in.array<location::Coordinate>();
  graph->arcs_ = in.array<Arc>();
  graph->outOffsets_ = in.array<std::uint32_t>();
  graph->inOffsets_ = in.array<std::uint32_t>();
  graph->outList_ = in.array<ArcId>();
  graph->inList_ = in.array<ArcId>();
  graph->shapePoints_ = in.array<location::Coordinate>();
  graph->nameText_ = in.array<char>();
  graph->nameStarts_ = in.array<std::uint32_t>();
  graph->reachesMain_ = in.array<std::uint8_t>();
  graph->reachedFromMain_ = in.array<std::uint8_t>();
  graph->zones_ = in.array<std::uint32_t>();
  graph->nodeZones_ = in.array<std::uint32_t>();
  graph->speedLimits_ = in.array<float>();
  graph->arcLanes_ = in.array<std::uint32_t>();
  graph->laneSetStarts_ = in.array<std::uint32_t>();
  graph->laneStarts_ = in.array<std::uint32_t>();
  graph->laneTurns_ = in.array<geo::LaneTurn>();
  graph->forbiddenTurns_ = in.array<ArcPair>();
  graph->viaCopyEntries_ = in.array<ArcPair>();
  graph->pieces_ = in.array<Piece>();
  graph->pieceGrid_ = geo::SpatialGrid::read(in, itemChecks);
  // Leftover bytes mean the writer's layout differs from this reader's, so they are rejected
  // rather than ignored.
  if (!in.atEnd()) throw geo::PreparedFormatError("road graph section too long");
  // Only sizes are verified here. The item checks are appended for the caller to run, since the
  // per-item checks happen on the bytes read when the file is opened.
  listChecks(*graph, itemChecks);
  return graph;
}

std::vector<geo::ItemCheck> RoadGraph::preparedItemChecks(geo::SectionReader& section) {
  std::vector<geo::ItemCheck> itemChecks;
  // The graph that is read is discarded; only the checks gathered while reading it are wanted.
  readSection(section, itemChecks);
  return itemChecks;
}

namespace {

// Every prepared file is opened with its graph's tables checked.
[[maybe_unused]] const bool kGraphCheckedWhenOpened =
    geo::checkWhenOpened(kGraphSection, RoadGraph::preparedItemChecks);

}  // namespace

std::shared_ptr<const RoadGraph> RoadGraph::readPrepared(
    const std::shared_ptr<const geo::PreparedFile>& file) {
  auto section = file->section(kGraphSection);
  if (!section) return nullptr;
  // A graph section whose item checks did not run at open time is refused, so every index used by
  // lookups is known to be in range.
  if (!file->checkedWhenOpened(kGraphSection)) throw geo::PreparedFormatError("road graph not checked");
  // These checks repeat the ones already run at open time, so they are collected and dropped.
  std::vector<geo::ItemCheck> madeWhenOpened;
  auto graph = readSection(*section, madeWhenOpened);

  if (auto marks = file->section(kLandmarkSection)) {
    std::shared_ptr<Landmarks> landmarks(new Landmarks);
    // The landmark values are read in the order `writePrepared` wrote them: count, then the from
    // table, then the to table.
    const auto count = marks->value<std::uint64_t>();
    landmarks->from_ = marks->array<std::uint32_t>();
    landmarks->to_ = marks->array<std::uint32_t>();
    const std::size_t nodes = graph->coordinates_.size();
    landmarks->count_ = static_cast<std::size_t>(count);
    // A count that overflows the product would make a wrong size look right.
    if (count > kMaxLandmarks || landmarks->from_.size() != nodes * landmarks->count_ ||
        landmarks->to_.size() != nodes * landmarks->count_)
      throw geo::PreparedFormatError("landmarks do not match the road graph");
    graph->landmarks_ = std::move(landmarks);
  }
  return graph;
}

}  // namespace nav
