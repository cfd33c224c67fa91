#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kits/geo/array.h"
#include "kits/geo/region.h"
#include "kits/geo/spatial_grid.h"
#include "platform/location/coordinate.h"

namespace geo {
class SectionReader;
struct ItemCheck;
}  // namespace geo

namespace nav {

using NodeId = std::uint32_t;
using ArcId = std::uint32_t;
inline constexpr std::uint32_t kNoId = UINT32_MAX;

// What a road contributes to routing.
struct RoadAttributes {
  geo::RoadClass roadClass = geo::RoadClass::residential;
  std::string name;
  geo::OneWay oneWay = geo::OneWay::no;
  std::optional<double> maxSpeedKmh;
  bool isLink = false;
  // Cars may use it only to reach or leave a place on it, never to pass through.
  bool destinationOnly = false;
  // A car ferry: crossing the whole line takes `crossingSeconds` when known, else it goes at
  // kFerrySpeedKmh.
  bool ferry = false;
  std::optional<double> crossingSeconds;
  // Lane markings driving along the node order and against it (empty when untagged).
  geo::TurnLanes lanesForward;
  geo::TurnLanes lanesBackward;
};

inline constexpr double kFerrySpeedKmh = 10;

// Typical car speed on a road, km/h: 80 % of a tagged limit, else a speed for its class.
double typicalSpeedKmh(const RoadAttributes& road);

// One drivable direction between two junctions, possibly bending through shape points.
struct Arc {
  NodeId from = kNoId;
  NodeId to = kNoId;
  ArcId twin = kNoId;            // the opposite direction of the same road piece, when it may be driven
  float length = 0;              // metres
  float time = 0;                // seconds at the road's typical speed
  float startBearing = 0;        // degrees, heading when leaving `from`
  float endBearing = 0;          // degrees, heading when arriving at `to`
  std::uint32_t name = 0;        // index into RoadGraph::name()
  std::uint32_t shapeBegin = 0;  // shape points strictly between the two junctions
  std::uint32_t shapeCount = 0;
  geo::RoadClass roadClass = geo::RoadClass::residential;
  bool shapeReversed : 1 = false;
  bool destinationOnly : 1 = false;  // see RoadGraph::zone()
  bool ferry : 1 = false;
  bool restrictsTurns : 1 = false;  // a turn restriction forbids some turns from it
  // A copy of a piece of road that a restriction runs along, entered only by cars coming from
  // its `from` road: they follow the copies, which forbid what the restriction forbids at the end.
  bool viaCopy : 1 = false;
};

// Degrees turned driving from `in` into `out` at their shared junction, in [-180, 180): positive
// to the right.
double turnDegrees(const Arc& in, const Arc& out);

// What a snapped point is for: matching a fix (any road) or a route's start or end (only roads
// from which the main network can be reached, or which can be reached from it).
enum class SnapUse { matching, departure, arrival };

// A point on an arc: `fraction` of its length from `from`.
struct ArcPosition {
  ArcId arc = kNoId;
  double fraction = 0;
  location::Coordinate point;
  double distance = 0;  // metres from the point that was snapped
};

// The drivable road network as a directed graph between junctions, built from a region or from
// roads added one by one (synthetic networks). Immutable once built; safe to share between
// threads.
class Landmarks;

class RoadGraph {
 public:
  // The region's graph: read in place from its prepared file when it was opened prepared, else
  // built from its roads.
  static std::shared_ptr<const RoadGraph> fromRegion(const geo::Region& region);
  // Built from the region's roads, whatever the region was read from.
  static std::shared_ptr<const RoadGraph> buildFromRegion(const geo::Region& region);

  // Adds the graph (and its landmarks, when given) to a prepared file.
  void writePrepared(geo::PreparedFileWriter& file, const Landmarks* landmarks) const;
  // The graph of a prepared file, null when the file has none; throws geo::PreparedFormatError
  // when the stored graph does not hold together.
  static std::shared_ptr<const RoadGraph> readPrepared(const std::shared_ptr<const geo::PreparedFile>& file);
  // The checks of the items of a prepared file's graph section, made as the file is opened;
  // throws geo::PreparedFormatError when the section's sizes do not hold together.
  static std::vector<geo::ItemCheck> preparedItemChecks(geo::SectionReader& section);
  // Landmarks computed once when the graph was prepared; null otherwise.
  const std::shared_ptr<const Landmarks>& preparedLandmarks() const { return landmarks_; }

  std::size_t nodeCount() const { return coordinates_.size(); }
  std::size_t arcCount() const { return arcs_.size(); }
  const location::Coordinate& coordinate(NodeId node) const { return coordinates_[node]; }
  const Arc& arc(ArcId id) const { return arcs_[id]; }
  std::span<const ArcId> outArcs(NodeId node) const;
  std::span<const ArcId> inArcs(NodeId node) const;
  std::string_view name(std::uint32_t id) const {
    return {nameText_.data() + nameStarts_[id], nameStarts_[id + 1] - nameStarts_[id]};
  }
  std::string_view roadName(ArcId id) const { return name(arcs_[id].name); }

  // The arc's polyline from `from` to `to`, both junctions included.
  std::vector<location::Coordinate> geometry(ArcId id) const;
  // The part of the arc's polyline between two fractions (start may exceed end: never reversed).
  std::vector<location::Coordinate> geometry(ArcId id, double fromFraction, double toFraction) const;
  // The point at a fraction of the arc's length.
  location::Coordinate pointAt(ArcId id, double fraction) const;

  // The nearest point of a road within `radiusMeters` that suits `use`, on the arc whose
  // direction best matches `course` when one is given (both directions of a two-way road share
  // the point).
  std::optional<ArcPosition> snap(const location::Coordinate& point, double radiusMeters,
                                  std::optional<double> course = std::nullopt,
                                  SnapUse use = SnapUse::matching) const;
  // The main network is the largest part of the graph in which every junction reaches every
  // other. A route may start on an arc that leads into it and end on one reached from it; stubs
  // cut off by one-way streets or by the edge of the map fail one or both.
  bool leadsToMainNetwork(ArcId id) const { return reachesMain_[arcs_[id].to]; }
  bool reachedFromMainNetwork(ArcId id) const { return reachedFromMain_[arcs_[id].from]; }
  // The same point seen from the opposite direction, when that direction may be driven.
  std::optional<ArcPosition> reversed(const ArcPosition& position) const;

  // Whether a turn restriction forbids going on from `in` into `out` where `in` arrives.
  bool turnRestricted(ArcId in, ArcId out) const;
  // Whether a copy of a via road may be entered from `in` (only the copies before it may).
  bool entersViaCopy(ArcId in, ArcId out) const;

  // Destination-only roads form zones: stretches joined at junctions where no open road meets.
  // A route may use a zone only when its origin or destination lies in it. kNoId for open roads.
  std::uint32_t zone(ArcId id) const { return zones_[id]; }
  // The zone a position lies in: its arc's, or at a junction the zone every road there belongs
  // to (a junction where an open road meets lies in none).
  std::uint32_t zoneAt(const ArcPosition& position) const;

  // The road's tagged speed limit.
  std::optional<double> speedLimitKmh(ArcId id) const;
  // The road's lane markings in the arc's direction, left to right; empty when untagged. A copy:
  // a few lanes, read as a route's steps are made.
  geo::TurnLanes turnLanes(ArcId id) const;

 private:
  friend class RoadGraphBuilder;
  // The graph of a prepared file's section, its tables where they lie, and the checks of their
  // items (throws geo::PreparedFormatError when its sizes do not hold together).
  static std::shared_ptr<RoadGraph> readSection(geo::SectionReader& in,
                                                std::vector<geo::ItemCheck>& itemChecks);
  static void listChecks(const RoadGraph& graph, std::vector<geo::ItemCheck>& itemChecks);
  void buildIndex();
  void findMainNetwork();
  void findZones();

  // Arc pairs: a forbidden turn, or a via copy entered from an arc.
  struct ArcPair {
    ArcId in, out;
    friend auto operator<=>(const ArcPair&, const ArcPair&) = default;
  };
  geo::Array<location::Coordinate> coordinates_;
  geo::Array<Arc> arcs_;
  geo::Array<std::uint32_t> outOffsets_, inOffsets_;
  geo::Array<ArcId> outList_, inList_;
  geo::Array<location::Coordinate> shapePoints_;
  geo::Array<char> nameText_;
  geo::Array<std::uint32_t> nameStarts_;  // offsets into nameText_, one more than names; name 0 is ""
  geo::Array<std::uint8_t> reachesMain_, reachedFromMain_;  // per junction
  geo::Array<std::uint32_t> zones_;                         // per arc
  geo::Array<std::uint32_t> nodeZones_;                     // per junction
  geo::Array<float> speedLimits_;                           // per arc, km/h, 0 when untagged
  // Lane markings: per arc a lane set, each set a run of lanes (the first set empty, for untagged
  // arcs), each lane a run of turns.
  geo::Array<std::uint32_t> arcLanes_;       // per arc, index of its set
  geo::Array<std::uint32_t> laneSetStarts_;  // offsets into the lanes, one more than sets
  geo::Array<std::uint32_t> laneStarts_;     // offsets into laneTurns_, one more than lanes
  geo::Array<geo::LaneTurn> laneTurns_;
  geo::Array<ArcPair> forbiddenTurns_;  // sorted
  geo::Array<ArcPair> viaCopyEntries_;  // sorted
  // One entry per straight piece of a road (its first drivable arc and the piece's index).
  struct Piece {
    ArcId arc;
    std::uint32_t index;
  };
  geo::Array<Piece> pieces_;
  geo::SpatialGrid pieceGrid_;
  std::shared_ptr<const Landmarks> landmarks_;
};

// Collects nodes and roads, then joins chains of road nodes between junctions into arcs.
class RoadGraphBuilder {
 public:
  std::uint32_t addNode(const location::Coordinate& coordinate);
  // A road through the given nodes, in order; returns its number, or kNoId when it has fewer
  // than two distinct nodes.
  std::uint32_t addRoad(std::vector<std::uint32_t> nodes, RoadAttributes attributes);
  // Forbids turning from road `from` into road `to` at node `via` (`only`: into anything but `to`).
  void addTurnRestriction(std::uint32_t from, std::uint32_t via, std::uint32_t to, bool only);
  // The same along the roads `via`, driven in order from `from` to `to`.
  void addTurnRestriction(std::uint32_t from, std::vector<std::uint32_t> via, std::uint32_t to, bool only);
  std::shared_ptr<const RoadGraph> build() const;

 private:
  struct Road {
    std::vector<std::uint32_t> nodes;
    RoadAttributes attributes;
  };
  struct Restriction {
    std::uint32_t from;
    std::uint32_t viaNode;  // kNoId when along roads
    std::vector<std::uint32_t> viaRoads;
    std::uint32_t to;
    bool only;
  };
  // Copies of the arcs along via roads, one chain per `from` road and via arcs, with the roads
  // forbidden (or, `only`, allowed) at the chain's end.
  struct ViaChain {
    std::uint32_t from;
    std::vector<ArcId> arcs, copies;
    std::vector<std::uint32_t> noTo, onlyTo;
  };
  // Arcs of each road: [first, end) in the order they were made.
  using ArcRanges = std::vector<std::pair<ArcId, ArcId>>;
  std::vector<ViaChain> copyViaRoads(RoadGraph& graph, std::vector<std::uint32_t>& arcRoads,
                                     const ArcRanges& roadArcs) const;
  // Renumbers the arcs in the order of the junctions they leave (their numbers in `arcRoads` and
  // `chains` with them): a search, which spreads out through space, then reads the graph's
  // tables in a few places rather than all over them.
  static void orderArcsByJunction(RoadGraph& graph, std::vector<std::uint32_t>& arcRoads,
                                  std::vector<ViaChain>& chains);
  void restrictTurns(RoadGraph& graph, const std::vector<std::uint32_t>& arcRoads,
                     const std::vector<NodeId>& graphNodes, const std::vector<ViaChain>& chains) const;

  std::vector<location::Coordinate> nodes_;
  std::vector<Road> roads_;
  std::vector<Restriction> restrictions_;
};

}  // namespace nav
