/*
 * Turns raw coastline ways into sea polygons within a world-coordinate box. joinCoastlines first
 * chains ways end to start by node id, in a forward pass and then a pass that joins lines whose
 * ends meet. seaPolygons takes the joined lines and sorts them into open lines and closed island
 * rings. Each open line is then linked to the next line start clockwise around the box edge,
 * adding box corners between them. Every island is then punched as a hole into the first sea
 * polygon that contains it.
 */
#include "kits/geo/coastline.h"

#include <cmath>
#include <limits>
#include <unordered_map>

namespace geo {
namespace {

// A closed ring needs at least four points: three distinct corners plus the repeated first point.
bool isClosed(const CoastlineWay& w) {
  return w.firstNode == w.lastNode && w.points.size() >= 4;
}

// Position along the extent's edge, walking clockwise on a north-up map from the north-west
// corner: north edge 0..1, east edge 1..2, south edge 2..3, west edge 3..4.
double perimeterPosition(WorldPoint p, const WorldBox& box) {
  const double w = box.maxX - box.minX, h = box.maxY - box.minY;
  const double dNorth = std::abs(p.y - box.minY), dEast = std::abs(box.maxX - p.x);
  const double dSouth = std::abs(box.maxY - p.y), dWest = std::abs(p.x - box.minX);
  const double nearest = std::min({dNorth, dEast, dSouth, dWest});
  auto clamp01 = [](double v) { return std::clamp(v, 0.0, 1.0); };
  if (nearest == dNorth) return clamp01((p.x - box.minX) / w);
  if (nearest == dEast) return 1 + clamp01((p.y - box.minY) / h);
  if (nearest == dSouth) return 2 + clamp01((box.maxX - p.x) / w);
  // The west edge runs from 3 at the south-west corner to 4 at the north-west corner; fmod folds 4
  // back to 0 so that corner gets one position.
  return std::fmod(3 + clamp01((box.maxY - p.y) / h), 4.0);
}

// Corner k sits at perimeter position k mod 4: 0 north-west, 1 north-east, 2 south-east, 3
// south-west.
WorldPoint corner(int index, const WorldBox& box) {
  switch (index % 4) {
    case 0:
      return {box.minX, box.minY};
    case 1:
      return {box.maxX, box.minY};
    case 2:
      return {box.maxX, box.maxY};
    default:
      return {box.minX, box.maxY};
  }
}

// Clockwise distance along the perimeter from `from` to `to`, in (0, 4].
double clockwiseDistance(double from, double to) {
  double d = std::fmod(to - from + 4.0, 4.0);
  // A zero gap counts as a full lap, so a line whose end equals its own start walks the whole
  // perimeter rather than nothing.
  return d <= 1e-12 ? 4.0 : d;
}

// Even-odd ray casting: each ring edge crossed by a ray going right from p flips the result.
bool ringContains(const Ring& ring, WorldPoint p) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const WorldPoint a = ring[i], b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

// The first pass grows each unused way forward through byFirst. Ways with fewer than two points
// are dropped. Closed ways pass through unchanged.
std::vector<CoastlineWay> joinCoastlines(std::vector<CoastlineWay> ways) {
  std::vector<CoastlineWay> done;
  std::unordered_map<std::int64_t, std::size_t> byFirst;  // open pieces by their first node
  std::vector<bool> used(ways.size(), false);
  for (std::size_t i = 0; i < ways.size(); ++i)
    if (ways[i].points.size() >= 2 && !isClosed(ways[i])) byFirst.emplace(ways[i].firstNode, i);

  for (std::size_t i = 0; i < ways.size(); ++i) {
    if (used[i] || ways[i].points.size() < 2) continue;
    used[i] = true;
    CoastlineWay line = std::move(ways[i]);
    // Extend forwards while another unused piece starts where this one ends.
    while (!isClosed(line)) {
      auto next = byFirst.find(line.lastNode);
      if (next == byFirst.end() || used[next->second]) break;
      used[next->second] = true;
      CoastlineWay& piece = ways[next->second];
      // The piece's first point duplicates the line's last one, so it is skipped.
      line.points.insert(line.points.end(), piece.points.begin() + 1, piece.points.end());
      line.lastNode = piece.lastNode;
    }
    done.push_back(std::move(line));
  }
  // A line may have been started in its middle; join lines whose ends meet.
  bool merged = true;
  // Repeats until a full scan merges nothing; each merge restarts the scan because the erase
  // shifts indexes.
  while (merged) {
    merged = false;
    for (std::size_t a = 0; a < done.size() && !merged; ++a) {
      if (isClosed(done[a])) continue;
      for (std::size_t b = 0; b < done.size(); ++b) {
        if (a == b || isClosed(done[b]) || done[a].lastNode != done[b].firstNode) continue;
        done[a].points.insert(done[a].points.end(), done[b].points.begin() + 1, done[b].points.end());
        done[a].lastNode = done[b].lastNode;
        done.erase(done.begin() + static_cast<std::ptrdiff_t>(b));
        merged = true;
        break;
      }
    }
  }
  return done;
}

// Each open line's start and end are placed on the perimeter. A polygon follows a line, walks
// clockwise to the nearest unused line start, and repeats until it walks back to the line it began
// with.
std::vector<Polygon> seaPolygons(const std::vector<CoastlineWay>& joined, const WorldBox& extent) {
  std::vector<Polygon> sea;
  if (joined.empty() || extent.isEmpty()) return sea;
  std::vector<const CoastlineWay*> open;
  std::vector<const CoastlineWay*> islands;
  for (const auto& line : joined) (isClosed(line) ? islands : open).push_back(&line);

  // With only islands, or none, the whole extent is sea and the islands become its holes.
  if (open.empty()) {
    Polygon all;
    all.outer = {corner(0, extent), corner(1, extent), corner(2, extent), corner(3, extent),
                 corner(0, extent)};
    sea.push_back(std::move(all));
  } else {
    std::vector<double> startAt(open.size()), endAt(open.size());
    for (std::size_t i = 0; i < open.size(); ++i) {
      startAt[i] = perimeterPosition(open[i]->points.front(), extent);
      endAt[i] = perimeterPosition(open[i]->points.back(), extent);
    }
    std::vector<bool> used(open.size(), false);
    for (std::size_t first = 0; first < open.size(); ++first) {
      if (used[first]) continue;
      Polygon polygon;
      std::size_t current = first;
      // Caps the walk at open.size() + 1 steps, so a chain that never returns to its first line
      // still ends.
      for (std::size_t guard = 0; guard <= open.size(); ++guard) {
        used[current] = true;
        polygon.outer.insert(polygon.outer.end(), open[current]->points.begin(), open[current]->points.end());
        // Walk clockwise from this line's end to the nearest line start (possibly the first one).
        std::size_t next = first;
        double best = std::numeric_limits<double>::max();
        for (std::size_t j = 0; j < open.size(); ++j) {
          // The first line stays a candidate even though it is used, so the walk can close on it.
          if (used[j] && j != first) continue;
          const double d = clockwiseDistance(endAt[current], startAt[j]);
          if (d < best) best = d, next = j;
        }
        const double from = endAt[current];
        // Adds each corner passed. For example, from 0.7 with best 1.5 it runs k from 1 to
        // floor(2.2) = 2, adding the north-east and south-east corners.
        for (int k = static_cast<int>(std::floor(from)) + 1; k <= static_cast<int>(std::floor(from + best));
             ++k)
          polygon.outer.push_back(corner(k, extent));
        if (next == first) break;
        current = next;
      }
      // The ring is closed by repeating its first point.
      polygon.outer.push_back(polygon.outer.front());
      sea.push_back(std::move(polygon));
    }
  }
  for (const auto* island : islands) {
    for (auto& polygon : sea) {
      // Only the island's first point is tested, and the island goes into the first polygon that
      // contains it; an island inside none is dropped.
      if (ringContains(polygon.outer, island->points.front())) {
        polygon.inners.push_back(island->points);
        break;
      }
    }
  }
  return sea;
}

}  // namespace geo
