/*
 * Builds and queries the drivable road graph. RoadGraphBuilder collects nodes and roads. build()
 * makes a junction of every road end and of every node a road passes more than once, numbers the
 * junctions along a Hilbert curve, and cuts each road into one arc per drivable direction between
 * neighbouring junctions. It then copies via roads, renumbers arcs by the junction they leave,
 * builds the index, and adds turn restrictions, in that order, because each step works on the arc
 * numbers the previous one left. buildIndex derives the adjacency lists, the main network, the
 * zones and the spatial grid of road pieces that snap searches.
 */
#include "kits/navigation/road_graph.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "kits/geo/mercator.h"
#include "kits/geo/prepared_file.h"
#include "platform/location/angles.h"
#include "platform/location/geodesy.h"

namespace nav {
namespace {

using location::Coordinate;

// The speed used when a road has no positive tagged limit; any class not listed here also gets 10.
double classSpeedKmh(geo::RoadClass roadClass) {
  switch (roadClass) {
    case geo::RoadClass::motorway:
      return 100;
    case geo::RoadClass::trunk:
      return 80;
    case geo::RoadClass::primary:
      return 55;
    case geo::RoadClass::secondary:
      return 45;
    case geo::RoadClass::tertiary:
      return 40;
    case geo::RoadClass::unclassified:
      return 30;
    case geo::RoadClass::residential:
      return 28;
    case geo::RoadClass::livingStreet:
      return 10;
    case geo::RoadClass::service:
      return 15;
    default:
      return 10;
  }
}

// The position of a point along a Hilbert curve through a 65536 × 65536 grid: points close on
// the curve are close on the ground.
std::uint64_t hilbertIndex(std::uint32_t x, std::uint32_t y) {
  constexpr std::uint32_t kSide = 1u << 16;
  std::uint64_t index = 0;
  for (std::uint32_t s = kSide / 2; s > 0; s /= 2) {
    const std::uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
    // Each level adds s² times the quadrant's place on the curve: (rx, ry) of (0,0), (0,1), (1,1),
    // (1,0) gives 0, 1, 2, 3. For example, rx = 1 and ry = 0 gives (3·1)^0 = 3.
    index += std::uint64_t{s} * s * ((3 * rx) ^ ry);
    // The lower quadrants are reflected or transposed so that the sub-curve inside them starts
    // where the previous one ended; without this, neighbours on the curve would not be neighbours
    // on the grid.
    if (ry == 0) {
      if (rx == 1) {
        x = kSide - 1 - x;
        y = kSide - 1 - y;
      }
      std::swap(x, y);
    }
  }
  return index;
}

// The nodes `indices` (into `points`) sorted along a Hilbert curve over their extent.
std::vector<std::uint32_t> inSpaceFillingOrder(std::vector<std::uint32_t> indices,
                                               const std::vector<Coordinate>& points) {
  // With no nodes there is no extent, and the bounds would stay infinite.
  if (indices.empty()) return indices;
  double south = INFINITY, north = -INFINITY, west = INFINITY, east = -INFINITY;
  for (std::uint32_t i : indices) {
    south = std::min(south, points[i].latitude);
    north = std::max(north, points[i].latitude);
    west = std::min(west, points[i].longitude);
    east = std::max(east, points[i].longitude);
  }
  // Maps a value onto 0…65535 within the extent; for example, halfway gives 0.5 × 65535 → 32767. A
  // zero-width extent, such as all nodes at one longitude, maps to 0 instead of dividing by zero.
  const auto cell = [](double value, double low, double high) {
    const double unit = high > low ? (value - low) / (high - low) : 0.0;
    return static_cast<std::uint32_t>(std::clamp(unit, 0.0, 1.0) * 65535.0);
  };
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
  keyed.reserve(indices.size());
  for (std::uint32_t i : indices)
    keyed.push_back(
        {hilbertIndex(cell(points[i].longitude, west, east), cell(points[i].latitude, south, north)), i});
  // Sorting the pairs breaks ties between equal curve positions by node index, so the numbering is
  // repeatable.
  std::sort(keyed.begin(), keyed.end());
  for (std::size_t k = 0; k < keyed.size(); ++k) indices[k] = keyed[k].second;
  return indices;
}

}  // namespace

// Uses the heading on arrival along `in` and the heading on leaving along `out`, not the
// junction's position.
double turnDegrees(const Arc& in, const Arc& out) {
  return location::signedTurnDegrees(in.endBearing, out.startBearing);
}

// Example: a tagged 50 gives 40, and as a link 30; an untagged motorway link gives 100 × 0.75 =
// 75. A tag of zero or less falls back to the class. The 5 km/h floor keeps the speed positive,
// because build() divides lengths by it.
double typicalSpeedKmh(const RoadAttributes& road) {
  double speed =
      road.maxSpeedKmh && *road.maxSpeedKmh > 0 ? *road.maxSpeedKmh * 0.8 : classSpeedKmh(road.roadClass);
  if (road.isLink) speed *= 0.75;
  return std::max(speed, 5.0);
}

// The offsets hold nodeCount()+1 entries, and a node's arcs are the run [offsets[node],
// offsets[node+1]); `node` must be below nodeCount().
std::span<const ArcId> RoadGraph::outArcs(NodeId node) const {
  return {outList_.data() + outOffsets_[node], outList_.data() + outOffsets_[node + 1]};
}

std::span<const ArcId> RoadGraph::inArcs(NodeId node) const {
  return {inList_.data() + inOffsets_[node], inList_.data() + inOffsets_[node + 1]};
}

// Shape points are stored once, in the forward road order, and a backward arc reads the same run
// from its end. For example, shapeBegin 10 and shapeCount 3, reversed, gives points 12, 11, 10.
std::vector<Coordinate> RoadGraph::geometry(ArcId id) const {
  const Arc& a = arcs_[id];
  std::vector<Coordinate> points;
  points.reserve(a.shapeCount + 2);
  points.push_back(coordinates_[a.from]);
  for (std::uint32_t i = 0; i < a.shapeCount; ++i) {
    const std::uint32_t k = a.shapeReversed ? a.shapeBegin + a.shapeCount - 1 - i : a.shapeBegin + i;
    points.push_back(shapePoints_[k]);
  }
  points.push_back(coordinates_[a.to]);
  return points;
}

// Walks the pieces and sums their lengths. It interpolates the start point on the piece where it
// is first reached, adds whole vertices after it, and ends with the interpolated end point.
// Example: a 100 m arc with pieces of 40 m and 60 m, from 0.5 to 0.8, skips the first piece, then
// gives the point 10 m into the second piece and the point 40 m into it.
std::vector<Coordinate> RoadGraph::geometry(ArcId id, double fromFraction, double toFraction) const {
  const auto full = geometry(id);
  const double total = arcs_[id].length;
  const double start = std::clamp(fromFraction, 0.0, 1.0) * total;
  // End is raised to start, so fractions given the wrong way round yield a zero-length part at
  // start.
  const double end = std::max(start, std::clamp(toFraction, 0.0, 1.0) * total);
  std::vector<Coordinate> points;
  double travelled = 0;
  for (std::size_t i = 0; i + 1 < full.size(); ++i) {
    const double piece = location::distanceMeters(full[i], full[i + 1]);
    const double next = travelled + piece;
    const auto at = [&](double d) {
      // A zero-length piece has no direction; its first vertex stands for every point on it.
      return piece > 0 ? location::interpolate(full[i], full[i + 1], (d - travelled) / piece) : full[i];
    };
    if (points.empty() && start <= next) points.push_back(at(start));
    if (!points.empty()) {
      if (end <= next) {
        points.push_back(at(end));
        return points;
      }
      points.push_back(full[i + 1]);
    }
    travelled = next;
  }
  // The start is past every piece's end only when the float length exceeds the summed pieces; the
  // last vertex is used then.
  if (points.empty()) points.push_back(full.back());
  // A single point is doubled, so callers always get at least two points.
  if (points.size() == 1) points.push_back(points.front());
  return points;
}

Coordinate RoadGraph::pointAt(ArcId id, double fraction) const {
  // A zero-length part holds the interpolated point first.
  return geometry(id, fraction, fraction).front();
}

std::optional<ArcPosition> RoadGraph::snap(const Coordinate& point, double radiusMeters,
                                           std::optional<double> course, SnapUse use) const {
  // Matching accepts any road; departure needs an arc that reaches the main network, and arrival
  // needs one reached from it.
  const auto suits = [&](ArcId arc) {
    if (use == SnapUse::matching) return true;
    return use == SnapUse::departure ? leadsToMainNetwork(arc) : reachedFromMainNetwork(arc);
  };
  if (pieces_.empty()) return std::nullopt;
  const geo::WorldPoint centre = geo::toWorld(point);
  // Converts the radius to world units at the point's latitude, so the box's half-side is about
  // radiusMeters.
  const double r = radiusMeters / geo::metresPerWorldUnit(point.latitude);
  const geo::WorldBox box{centre.x - r, centre.y - r, centre.x + r, centre.y + r};
  const location::LocalPlane plane(point);
  // Starting at the radius drops pieces found in the box corners that lie beyond it. The test `d
  // <= best` lets a later piece at equal distance replace an earlier one.
  double best = radiusMeters;
  std::optional<Piece> bestPiece;
  double bestT = 0;
  std::vector<Coordinate> scratch;
  pieceGrid_.query(box, [&](std::uint32_t id) {
    const Piece& piece = pieces_[id];
    // Pieces are stored under only one arc of a two-way road, so the twin has to be tried too.
    if (!suits(piece.arc) && (arcs_[piece.arc].twin == kNoId || !suits(arcs_[piece.arc].twin))) return;
    const Arc& a = arcs_[piece.arc];
    if (piece.index > a.shapeCount) return;  // only in a crafted prepared file
    // Vertex 0 is `from`, vertex shapeCount+1 is `to`, and the others are shape points, read from
    // the end on reversed arcs. For example, with shapeBegin 10 and shapeCount 3 reversed, i = 1
    // gives 12.
    const auto vertex = [&](std::uint32_t i) -> Coordinate {
      if (i == 0) return coordinates_[a.from];
      if (i == a.shapeCount + 1) return coordinates_[a.to];
      const std::uint32_t k = a.shapeReversed ? a.shapeBegin + a.shapeCount - i : a.shapeBegin + i - 1;
      return shapePoints_[k];
    };
    const Coordinate p0 = vertex(piece.index), p1 = vertex(piece.index + 1);
    // Points are projected in a plane centred on the searched point, so it is the origin and `d`
    // is the distance to it.
    const auto [t, d] = location::projectOntoSegment({}, plane.point(p0), plane.point(p1));
    if (d <= best) {
      best = d;
      bestPiece = piece;
      bestT = t;
    }
  });
  if (!bestPiece) return std::nullopt;

  // Fraction along the arc: length of the pieces before, plus the part of this one.
  const auto shape = geometry(bestPiece->arc);
  double before = 0;
  for (std::uint32_t i = 0; i < bestPiece->index; ++i)
    before += location::distanceMeters(shape[i], shape[i + 1]);
  const Coordinate a = shape[bestPiece->index], b = shape[bestPiece->index + 1];
  const double along = before + bestT * location::distanceMeters(a, b);
  const double length = arcs_[bestPiece->arc].length;
  // The fraction is clamped to [0, 1], and a zero-length arc gives 0.
  ArcPosition position{bestPiece->arc, length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0.0,
                       location::interpolate(a, b, bestT), best};
  auto other = reversed(position);
  // Switches to the twin when the found arc does not suit. It also switches when a course is
  // given, the twin suits, and the course differs by more than 90° from the segment's direction.
  // For example, a segment heading 90° and a course of 270° turn by 180°, so the twin is used. The
  // earlier filter ensures that one of the two suits.
  if (other && (!suits(position.arc) ||
                (course && suits(other->arc) &&
                 std::abs(location::signedTurnDegrees(location::bearingDegrees(a, b), *course)) > 90))) {
    return other;
  }
  return position;
}

bool RoadGraph::turnRestricted(ArcId in, ArcId out) const {
  // An arc copied along a via road may only be entered from the arcs listed for it; any other
  // entry counts as forbidden.
  if (arcs_[out].viaCopy && !entersViaCopy(in, out)) return true;
  // The flag skips the search for most arcs. forbiddenTurns_ must stay sorted by (in, out) for
  // binary_search.
  return arcs_[in].restrictsTurns &&
         std::binary_search(forbiddenTurns_.begin(), forbiddenTurns_.end(), ArcPair{in, out});
}

bool RoadGraph::entersViaCopy(ArcId in, ArcId out) const {
  return std::binary_search(viaCopyEntries_.begin(), viaCopyEntries_.end(), ArcPair{in, out});
}

std::uint32_t RoadGraph::zoneAt(const ArcPosition& position) const {
  const Arc& a = arcs_[position.arc];
  // At an end of the arc the position is the junction itself, whose zone can differ from the arc's
  // zone; a junction where an open road meets gives kNoId.
  if (position.fraction <= 0) return nodeZones_[a.from];
  if (position.fraction >= 1) return nodeZones_[a.to];
  return zones_[position.arc];
}

std::optional<double> RoadGraph::speedLimitKmh(ArcId id) const {
  // Untagged roads are stored as 0.
  if (speedLimits_[id] <= 0) return std::nullopt;
  return speedLimits_[id];
}

geo::TurnLanes RoadGraph::turnLanes(ArcId id) const {
  geo::TurnLanes lanes;
  const std::uint32_t set = arcLanes_[id];
  // Set 0 is the empty run, because laneSetStarts_ begins [0, 0]. Each lane becomes its own list
  // of turns.
  for (std::uint32_t lane = laneSetStarts_[set]; lane < laneSetStarts_[set + 1]; ++lane)
    lanes.emplace_back(laneTurns_.begin() + laneStarts_[lane], laneTurns_.begin() + laneStarts_[lane + 1]);
  return lanes;
}

std::optional<ArcPosition> RoadGraph::reversed(const ArcPosition& position) const {
  const ArcId twin = arcs_[position.arc].twin;
  if (twin == kNoId) return std::nullopt;
  ArcPosition other = position;
  other.arc = twin;
  // The fraction is mirrored, so 0.3 along one direction is 0.7 along the other; the point and
  // distance are kept.
  other.fraction = 1.0 - position.fraction;
  return other;
}

// Kosaraju's two passes, without recursion: finishing order on the arcs, then components on the
// reversed arcs; the largest component is the main network. Then what it reaches and what
// reaches it.
void RoadGraph::findMainNetwork() {
  const std::size_t n = coordinates_.size();
  std::vector<NodeId> order;
  order.reserve(n);
  std::vector<bool> seen(n, false);
  std::vector<std::pair<NodeId, std::uint32_t>> stack;
  for (NodeId start = 0; start < n; ++start) {
    if (seen[start]) continue;
    seen[start] = true;
    // Each stack entry holds a node and the index of the next out arc to try. A node enters
    // `order` once all its out arcs have been tried, which is post-order.
    stack.push_back({start, 0});
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      const auto out = outArcs(node);
      if (next < out.size()) {
        // `next++` goes through a reference into the stack and must happen before push_back, which
        // may move the entries.
        const NodeId to = arcs_[out[next++]].to;
        if (!seen[to]) {
          seen[to] = true;
          stack.push_back({to, 0});
        }
      } else {
        order.push_back(node);
        stack.pop_back();
      }
    }
  }
  std::vector<std::uint32_t> component(n, kNoId);
  std::vector<std::size_t> sizes;
  std::vector<NodeId> todo;
  // Taken in reverse finishing order over in arcs, each flood stays within one strongly connected
  // component.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (component[*it] != kNoId) continue;
    const auto id = static_cast<std::uint32_t>(sizes.size());
    sizes.push_back(0);
    component[*it] = id;
    todo.push_back(*it);
    while (!todo.empty()) {
      const NodeId node = todo.back();
      todo.pop_back();
      ++sizes[id];
      for (ArcId arc : inArcs(node)) {
        const NodeId from = arcs_[arc].from;
        if (component[from] == kNoId) {
          component[from] = id;
          todo.push_back(from);
        }
      }
    }
  }
  // Ties go to the first-numbered component. With no nodes, the loops below mark nothing.
  const auto largest =
      static_cast<std::uint32_t>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
  const auto spread = [&](geo::Array<std::uint8_t>& marked, bool forward) {
    marked.assign(n, 0);
    for (NodeId node = 0; node < n; ++node) {
      if (component[node] == largest) {
        marked[node] = 1;
        todo.push_back(node);
      }
    }
    while (!todo.empty()) {
      const NodeId node = todo.back();
      todo.pop_back();
      for (ArcId arc : forward ? outArcs(node) : inArcs(node)) {
        const NodeId next = forward ? arcs_[arc].to : arcs_[arc].from;
        if (!marked[next]) {
          marked[next] = 1;
          todo.push_back(next);
        }
      }
    }
  };
  // Both flags are per junction; the two accessors in the header test an arc's `from` or `to`
  // against them.
  spread(reachedFromMain_, true);
  spread(reachesMain_, false);
}

// Union-find over destination-only arcs: two meet in one zone at a junction only open roads stay
// away from (and the two directions of a road are one).
void RoadGraph::findZones() {
  // One set per arc, whose root is found with path halving.
  std::vector<std::uint32_t> parent(arcs_.size());
  for (ArcId id = 0; id < arcs_.size(); ++id) parent[id] = id;
  const auto root = [&](std::uint32_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  const auto join = [&](ArcId a, ArcId b) { parent[root(a)] = root(b); };
  for (ArcId id = 0; id < arcs_.size(); ++id) {
    // The two directions of a destination-only road share a set.
    if (arcs_[id].destinationOnly && arcs_[id].twin != kNoId) join(id, arcs_[id].twin);
  }
  nodeZones_.assign(coordinates_.size(), kNoId);
  std::vector<bool> inside(coordinates_.size(), false);
  for (NodeId node = 0; node < coordinates_.size(); ++node) {
    const auto out = outArcs(node), in = inArcs(node);
    const auto restricted = [&](ArcId id) { return arcs_[id].destinationOnly; };
    // Only junctions whose every arc is destination-only join their arcs. A junction with no arcs
    // passes this test but joins nothing and is not marked inside.
    if (!std::all_of(out.begin(), out.end(), restricted) || !std::all_of(in.begin(), in.end(), restricted))
      continue;
    inside[node] = !out.empty() || !in.empty();
    ArcId first = out.empty() ? (in.empty() ? kNoId : in[0]) : out[0];
    for (ArcId id : out) join(id, first);
    for (ArcId id : in) join(id, first);
  }
  zones_.assign(arcs_.size(), kNoId);
  std::vector<std::uint32_t> numbers(arcs_.size(), kNoId);
  std::uint32_t next = 0;
  // Zone numbers are dense, given in order of each set's lowest arc; open arcs keep kNoId.
  for (ArcId id = 0; id < arcs_.size(); ++id) {
    if (!arcs_[id].destinationOnly) continue;
    std::uint32_t& number = numbers[root(id)];
    if (number == kNoId) number = next++;
    zones_[id] = number;
  }
  for (NodeId node = 0; node < coordinates_.size(); ++node) {
    if (!inside[node]) continue;
    const auto out = outArcs(node);
    // All arcs at an inside junction were joined, so any one of them gives its zone.
    nodeZones_[node] = zones_[out.empty() ? inArcs(node)[0] : out[0]];
  }
}

void RoadGraph::buildIndex() {
  const std::size_t n = coordinates_.size();
  outOffsets_.assign(n + 1, 0);
  inOffsets_.assign(n + 1, 0);
  for (const Arc& a : arcs_) {
    // Counts go one slot ahead, so that after the prefix sum, offsets[i] is where node i's run
    // starts. Example: out counts 2 and 1 give [0, 2, 1], then [0, 2, 3].
    ++outOffsets_[a.from + 1];
    ++inOffsets_[a.to + 1];
  }
  for (std::size_t i = 0; i < n; ++i) {
    outOffsets_[i + 1] += outOffsets_[i];
    inOffsets_[i + 1] += inOffsets_[i];
  }
  outList_.resize(arcs_.size());
  inList_.resize(arcs_.size());
  auto outFill = outOffsets_, inFill = inOffsets_;
  for (ArcId id = 0; id < arcs_.size(); ++id) {
    outList_[outFill[arcs_[id].from]++] = id;
    inList_[inFill[arcs_[id].to]++] = id;
  }
  // Both need the adjacency lists built above.
  findMainNetwork();
  findZones();

  geo::WorldBox extent;
  for (const Coordinate& c : coordinates_) extent.add(geo::toWorld(c));
  // An empty graph gets no pieces and no grid; snap then finds nothing.
  if (extent.isEmpty()) return;
  const double latitude = geo::toCoordinate(extent.center()).latitude;
  std::vector<geo::WorldBox> boxes;
  for (ArcId id = 0; id < arcs_.size(); ++id) {
    const Arc& a = arcs_[id];
    // This keeps the lower-numbered direction, which snap relies on by also trying the twin.
    if (a.twin != kNoId && a.twin < id) continue;  // index each road piece once
    if (a.ferry || a.viaCopy) continue;  // nobody starts or stops on the water; copies are not roads
    const auto shape = geometry(id);
    for (std::uint32_t i = 0; i + 1 < shape.size(); ++i) {
      boxes.push_back(geo::WorldBox::around(geo::toWorld(shape[i]), geo::toWorld(shape[i + 1])));
      pieces_.push_back({id, i});
    }
  }
  // Grid cells are about 60 m wide, measured at the extent's centre latitude.
  pieceGrid_ = geo::SpatialGrid(extent, 60.0 / geo::metresPerWorldUnit(latitude), boxes, 2048);
}

std::uint32_t RoadGraphBuilder::addNode(const Coordinate& coordinate) {
  nodes_.push_back(coordinate);
  // Nodes are numbered in the order they are added.
  return static_cast<std::uint32_t>(nodes_.size() - 1);
}

std::uint32_t RoadGraphBuilder::addRoad(std::vector<std::uint32_t> nodes, RoadAttributes attributes) {
  // Only consecutive repeats are removed: A, A, B becomes A, B, but A, B, A is kept.
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  if (nodes.size() < 2) return kNoId;
  roads_.push_back({std::move(nodes), std::move(attributes)});
  return static_cast<std::uint32_t>(roads_.size() - 1);
}

std::shared_ptr<const RoadGraph> RoadGraphBuilder::build() const {
  auto graph = std::make_shared<RoadGraph>();
  // A node is a junction where a road ends or where it is used more than once.
  std::vector<std::uint8_t> uses(nodes_.size(), 0);
  std::vector<bool> junction(nodes_.size(), false);
  for (const Road& road : roads_) {
    // Uses are counted per appearance, so a road passing a node twice makes it a junction. The
    // count stops at 2 to fit a byte.
    for (std::uint32_t node : road.nodes) uses[node] = static_cast<std::uint8_t>(std::min(uses[node] + 1, 2));
    junction[road.nodes.front()] = junction[road.nodes.back()] = true;
  }
  std::vector<std::uint32_t> junctions;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (uses[i] >= 2) junction[i] = true;
    // Nodes that no road uses get no graph node.
    if (junction[i] && uses[i] > 0) junctions.push_back(static_cast<std::uint32_t>(i));
  }
  std::vector<NodeId> graphNode(nodes_.size(), kNoId);
  // `graphNode` maps builder nodes to junction numbers; non-junction nodes keep kNoId.
  for (std::uint32_t i : inSpaceFillingOrder(junctions, nodes_)) {
    graphNode[i] = static_cast<NodeId>(graph->coordinates_.size());
    graph->coordinates_.push_back(nodes_[i]);
  }

  std::unordered_map<std::string, std::uint32_t> nameIds;
  graph->nameStarts_.push_back(0);
  // Interns names: a repeated name returns its first id, and a new one gets the count of names so
  // far.
  const auto nameId = [&](const std::string& name) {
    auto [it, added] = nameIds.emplace(name, static_cast<std::uint32_t>(graph->nameStarts_.size() - 1));
    if (added) {
      auto& text = graph->nameText_.owned();
      text.insert(text.end(), name.begin(), name.end());
      graph->nameStarts_.push_back(static_cast<std::uint32_t>(text.size()));
    }
    return it->second;
  };
  // Interned first, so unnamed roads get id 0, the empty name.
  nameId("");
  // Lane markings are kept once per road direction that has them; arcs point at them.
  graph->laneStarts_.push_back(0);
  graph->laneSetStarts_.assign(2, 0);
  // Returns 0 for untagged lanes. Otherwise it appends the lanes and returns the new set's index:
  // the first non-empty set of 2 lanes pushes 2 onto [0, 0], making [0, 0, 2], and returns 1.
  const auto laneSet = [&](const geo::TurnLanes& lanes) {
    if (lanes.empty()) return std::uint32_t{0};
    auto& turns = graph->laneTurns_.owned();
    for (const auto& lane : lanes) {
      turns.insert(turns.end(), lane.begin(), lane.end());
      graph->laneStarts_.push_back(static_cast<std::uint32_t>(turns.size()));
    }
    graph->laneSetStarts_.push_back(static_cast<std::uint32_t>(graph->laneStarts_.size() - 1));
    return static_cast<std::uint32_t>(graph->laneSetStarts_.size() - 2);
  };

  std::vector<std::uint32_t> arcRoads;
  ArcRanges roadArcs;
  for (std::uint32_t roadNumber = 0; roadNumber < roads_.size(); ++roadNumber) {
    // Records where this road's arcs start; the end is filled in once its last arc is made.
    roadArcs.push_back({static_cast<ArcId>(graph->arcs_.size()), 0});
    const Road& road = roads_[roadNumber];
    double metresPerSecond = typicalSpeedKmh(road.attributes) / 3.6;
    if (road.attributes.ferry) {
      double total = 0;
      for (std::size_t k = 0; k + 1 < road.nodes.size(); ++k)
        total += location::distanceMeters(nodes_[road.nodes[k]], nodes_[road.nodes[k + 1]]);
      const auto crossing = road.attributes.crossingSeconds;
      // A ferry crosses in the given time: 3000 m in 600 s gives 5 m/s. Without a positive time or
      // length it uses kFerrySpeedKmh.
      metresPerSecond = crossing && *crossing > 0 && total > 0 ? total / *crossing : kFerrySpeedKmh / 3.6;
    }
    // Keeps the raw tag, not the 80% typical speed; untagged roads store 0.
    const float speedLimit =
        road.attributes.maxSpeedKmh ? static_cast<float>(*road.attributes.maxSpeedKmh) : 0.0f;
    const std::uint32_t name = nameId(road.attributes.name);
    const std::uint32_t lanesForward = laneSet(road.attributes.lanesForward);
    const std::uint32_t lanesBackward = laneSet(road.attributes.lanesBackward);
    std::size_t start = 0;
    for (std::size_t i = 1; i < road.nodes.size(); ++i) {
      // Cuts the road at each junction it passes; the nodes between two cuts become shape points.
      if (!junction[road.nodes[i]]) continue;
      Arc forward;
      forward.from = graphNode[road.nodes[start]];
      forward.to = graphNode[road.nodes[i]];
      forward.name = name;
      forward.roadClass = road.attributes.roadClass;
      forward.destinationOnly = road.attributes.destinationOnly;
      forward.ferry = road.attributes.ferry;
      forward.shapeBegin = static_cast<std::uint32_t>(graph->shapePoints_.size());
      forward.shapeCount = static_cast<std::uint32_t>(i - start - 1);
      double length = 0;
      for (std::size_t k = start; k < i; ++k) {
        length += location::distanceMeters(nodes_[road.nodes[k]], nodes_[road.nodes[k + 1]]);
        // Only nodes strictly between `start` and `i` are shape points, so shapeCount is i − start
        // − 1.
        if (k > start) graph->shapePoints_.push_back(nodes_[road.nodes[k]]);
      }
      forward.length = static_cast<float>(length);
      forward.time = static_cast<float>(length / metresPerSecond);
      forward.startBearing = static_cast<float>(
          location::bearingDegrees(nodes_[road.nodes[start]], nodes_[road.nodes[start + 1]]));
      forward.endBearing =
          static_cast<float>(location::bearingDegrees(nodes_[road.nodes[i - 1]], nodes_[road.nodes[i]]));

      // The backward arc shares the forward arc's shape points and reads them reversed. Its
      // bearings are flipped: a forward arc starting at 30° and ending at 100° gives a backward
      // arc starting at 280° and ending at 210°.
      Arc backward = forward;
      std::swap(backward.from, backward.to);
      backward.shapeReversed = true;
      backward.startBearing = static_cast<float>(location::normalizedBearing(forward.endBearing + 180.0));
      backward.endBearing = static_cast<float>(location::normalizedBearing(forward.startBearing + 180.0));

      const bool drivesForward = road.attributes.oneWay != geo::OneWay::backward;
      const bool drivesBackward = road.attributes.oneWay != geo::OneWay::forward;
      const auto first = static_cast<ArcId>(graph->arcs_.size());
      if (drivesForward) {
        graph->arcs_.push_back(forward);
        graph->arcLanes_.push_back(lanesForward);
      }
      if (drivesBackward) {
        graph->arcs_.push_back(backward);
        graph->arcLanes_.push_back(lanesBackward);
      }
      // These per-arc tables are extended for exactly the arcs just added.
      arcRoads.resize(graph->arcs_.size(), roadNumber);
      graph->speedLimits_.resize(graph->arcs_.size(), speedLimit);
      // Twins exist only when both directions are kept. They are adjacent here, and
      // orderArcsByJunction renumbers them later.
      if (drivesForward && drivesBackward) {
        graph->arcs_[first].twin = first + 1;
        graph->arcs_[first + 1].twin = first;
      }
      start = i;
    }
    roadArcs.back().second = static_cast<ArcId>(graph->arcs_.size());
  }
  // Each later step relies on the arc numbers the previous one left, and restrictTurns needs the
  // index.
  auto chains = copyViaRoads(*graph, arcRoads, roadArcs);
  orderArcsByJunction(*graph, arcRoads, chains);
  graph->buildIndex();
  restrictTurns(*graph, arcRoads, graphNode, chains);
  return graph;
}

void RoadGraphBuilder::orderArcsByJunction(RoadGraph& graph, std::vector<std::uint32_t>& arcRoads,
                                           std::vector<ViaChain>& chains) {
  const std::size_t count = graph.arcs_.size();
  std::vector<ArcId> order(count);
  std::iota(order.begin(), order.end(), ArcId{0});
  // The stable sort keeps each junction's arcs in the order they were made.
  std::stable_sort(order.begin(), order.end(),
                   [&](ArcId a, ArcId b) { return graph.arcs_[a].from < graph.arcs_[b].from; });
  std::vector<ArcId> renumbered(count);
  // The inverse permutation: order [2, 0, 1] gives renumbered[2] = 0, renumbered[0] = 1 and
  // renumbered[1] = 2.
  for (ArcId id = 0; id < count; ++id) renumbered[order[id]] = id;
  const auto reorder = [&](auto& values) {
    auto old = std::move(values);
    values.resize(count);
    for (ArcId id = 0; id < count; ++id) values[id] = old[order[id]];
  };
  // Every per-arc table has to move with the arcs, or they would describe other arcs.
  reorder(graph.arcs_.owned());
  reorder(graph.speedLimits_.owned());
  reorder(graph.arcLanes_.owned());
  reorder(arcRoads);
  for (Arc& arc : graph.arcs_)
    if (arc.twin != kNoId) arc.twin = renumbered[arc.twin];
  for (ViaChain& chain : chains) {
    for (ArcId& id : chain.arcs) id = renumbered[id];
    for (ArcId& id : chain.copies) id = renumbered[id];
  }
}

std::shared_ptr<const RoadGraph> RoadGraph::fromRegion(const geo::Region& region) {
  if (const auto& file = region.preparedFile()) {
    try {
      // A file without a graph returns null and also falls through to building.
      if (auto graph = readPrepared(file)) return graph;
    } catch (const geo::PreparedFormatError&) {
      // The region passed the same file's checks; a graph that does not hold together is built anew.
    }
  }
  return buildFromRegion(region);
}

std::shared_ptr<const RoadGraph> RoadGraph::buildFromRegion(const geo::Region& region) {
  RoadGraphBuilder builder;
  // Region nodes are added lazily, so only nodes on drivable roads and ferries become builder
  // nodes.
  std::vector<std::uint32_t> builderNode(region.nodes().size(), kNoId);
  const auto nodesOf = [&](std::span<const geo::NodeIndex> indices) {
    std::vector<std::uint32_t> nodes;
    nodes.reserve(indices.size());
    for (geo::NodeIndex index : indices) {
      if (builderNode[index] == kNoId) builderNode[index] = builder.addNode(region.nodes()[index].coordinate);
      nodes.push_back(builderNode[index]);
    }
    return nodes;
  };
  std::vector<std::uint32_t> builderRoad(region.roads().size(), kNoId);
  for (geo::RoadIndex i = 0; i < region.roads().size(); ++i) {
    const geo::Road& road = region.roads()[i];
    if (!road.drivable()) continue;
    // Falls back to the road's ref when it has no name.
    RoadAttributes attributes{road.roadClass, std::string(road.name.empty() ? road.ref : road.name),
                              road.oneWay, road.maxSpeedKmh, road.isLink};
    attributes.destinationOnly = road.carAccess == geo::CarAccess::destination;
    attributes.lanesForward = geo::toTurnLanes(road.turnLanesForward);
    attributes.lanesBackward = geo::toTurnLanes(road.turnLanesBackward);
    builderRoad[i] = builder.addRoad(nodesOf(road.nodes), std::move(attributes));
  }
  for (const geo::Ferry& ferry : region.ferries()) {
    RoadAttributes attributes{geo::RoadClass::unclassified, std::string(ferry.name)};
    attributes.ferry = true;
    attributes.crossingSeconds = ferry.durationSeconds;
    // Ferry road numbers are not kept, so no restriction can name a ferry.
    builder.addRoad(nodesOf(ferry.nodes), std::move(attributes));
  }
  for (const geo::TurnRestriction& r : region.turnRestrictions()) {
    const bool only = r.kind == geo::TurnRestriction::Kind::only;
    // Skips restrictions whose `from` or `to` road was not drivable or was dropped by addRoad.
    if (builderRoad[r.from] == kNoId || builderRoad[r.to] == kNoId) continue;
    if (r.viaNode) {
      // The via node exists only if some drivable road or ferry passed through it.
      if (builderNode[*r.viaNode] != kNoId) {
        builder.addTurnRestriction(builderRoad[r.from], builderNode[*r.viaNode], builderRoad[r.to], only);
      }
      continue;
    }
    std::vector<std::uint32_t> via;
    for (geo::RoadIndex road : r.viaRoads) via.push_back(builderRoad[road]);
    // Kept only when every via road made it into the builder.
    if (std::find(via.begin(), via.end(), kNoId) == via.end()) {
      builder.addTurnRestriction(builderRoad[r.from], std::move(via), builderRoad[r.to], only);
    }
  }
  return builder.build();
}

}  // namespace nav
