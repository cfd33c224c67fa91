/*
 * Places map labels. Rotated boxes are tested for overlap with a quick bounding-circle check and
 * then separating axes, and LabelCollisions builds a first-come list on top of that test.
 * Polylines are clipped to a rectangle with the Liang-Barsky method. placeAlongLine finds the
 * longest near-straight run of a line, using distanceToLine to measure straightness and
 * readableAngle to keep the text from turning upside down.
 */
#include "kits/map/label_placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mapkit {
namespace {

// Boxes whose edges meet within rounding error only touch.
constexpr double kTouching = 1e-9;

// Perpendicular distance from p to the infinite line through a and b: the cross product of (p-a)
// and (b-a) divided by |b-a|. Example: a=(0,0), b=(4,0), p=(1,3) gives |1*0 - 3*4| / 4 = 3.
double distanceToLine(ui::Point p, ui::Point a, ui::Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  // Coincident a and b give no direction, so this measures the distance to a and avoids dividing
  // by zero.
  if (length == 0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

// The extent of `corners` along `axis`.
std::pair<double, double> projection(const std::vector<ui::Point>& corners, ui::Point axis) {
  // Starting at the infinities lets the first corner set both ends; an empty list yields (inf,
  // -inf).
  double lo = INFINITY, hi = -INFINITY;
  for (const auto& c : corners) {
    const double d = c.x * axis.x + c.y * axis.y;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  return {lo, hi};
}

}  // namespace

// Rotates each half-extent offset by `angle` and adds the centre. The order (-,-), (+,-), (+,+),
// (-,+) keeps each pair of neighbours on one edge.
std::vector<ui::Point> LabelBox::corners() const {
  const double c = std::cos(angle), s = std::sin(angle);
  const double hw = size.width / 2, hh = size.height / 2;
  std::vector<ui::Point> out;
  for (auto [x, y] : {std::pair{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}})
    out.push_back({center.x + x * c - y * s, center.y + x * s + y * c});
  return out;
}

bool overlap(const LabelBox& a, const LabelBox& b) {
  // Far apart: no need to look at the corners.
  const double reach =
      (std::hypot(a.size.width, a.size.height) + std::hypot(b.size.width, b.size.height)) / 2;
  // `reach` is the sum of the two half-diagonals, which are the radii of the circles around the
  // boxes. Example: two 6x8 boxes have diagonal 10, so reach is 10, and centres 10 apart are
  // rejected here.
  if (std::hypot(a.center.x - b.center.x, a.center.y - b.center.y) >= reach) return false;
  // Separating axes: the edge normals of both boxes.
  const auto ca = a.corners(), cb = b.corners();
  // A rectangle's edges run along angle and angle+pi/2, so these four normals are the only
  // candidate separating axes. A gap on any one of them proves the boxes are apart.
  for (double angle : {a.angle, a.angle + std::numbers::pi / 2, b.angle, b.angle + std::numbers::pi / 2}) {
    const ui::Point axis{std::cos(angle), std::sin(angle)};
    const auto [aLo, aHi] = projection(ca, axis);
    const auto [bLo, bHi] = projection(cb, axis);
    // The kTouching slack makes intervals that merely meet (aHi == bLo) count as separated.
    if (aHi <= bLo + kTouching || bHi <= aLo + kTouching) return false;
  }
  return true;
}

// Checks the box against every accepted box, one at a time. A rejected box is not stored, so later
// boxes are tested only against accepted ones.
bool LabelCollisions::place(const LabelBox& box) {
  if (std::any_of(placed_.begin(), placed_.end(), [&](const LabelBox& p) { return overlap(p, box); }))
    return false;
  placed_.push_back(box);
  return true;
}

std::vector<std::vector<ui::Point>> clipLine(const std::vector<ui::Point>& line, const ui::Rect& rect) {
  std::vector<std::vector<ui::Point>> pieces;
  std::vector<ui::Point> piece;
  // Keeps the current piece only when it has at least two points, then starts a fresh one.
  auto finish = [&] {
    if (piece.size() > 1) pieces.push_back(std::move(piece));
    piece.clear();
  };
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    // Liang-Barsky: the part t0..t1 of the segment a->b lies inside the rectangle.
    const ui::Point a = line[i], b = line[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    bool inside = true;
    // For each rectangle edge, p is how fast the segment moves outward and q is how far inside it
    // a lies. p<0 (entering) raises t0 to q/p, p>0 (leaving) lowers t1, and p==0 (parallel) is
    // outside when q<0. Example: a=(-5,5), b=(5,5) with x in 0..10 gives t0=0.5 and t1=1, so the
    // kept part runs (0,5)->(5,5).
    for (auto [p, q] : {std::pair{-dx, a.x - rect.minX()},
                        {dx, rect.maxX() - a.x},
                        {-dy, a.y - rect.minY()},
                        {dy, rect.maxY() - a.y}}) {
      if (p == 0) {
        inside = inside && q >= 0;
      } else if (p < 0) {
        t0 = std::max(t0, q / p);
      } else {
        t1 = std::min(t1, q / p);
      }
    }
    if (!inside || t0 > t1) {
      finish();
      continue;
    }
    const ui::Point from{a.x + t0 * dx, a.y + t0 * dy}, to{a.x + t1 * dx, a.y + t1 * dy};
    // A segment that enters through an edge cannot continue the previous piece.
    if (t0 > 0) finish();
    // When the piece continues from the previous segment, its last point is already `from`.
    if (piece.empty()) piece.push_back(from);
    piece.push_back(to);
    // The segment leaves the rectangle, so the piece ends at the exit point.
    if (t1 < 1) finish();
  }
  finish();
  return pieces;
}

double readableAngle(double angle) {
  constexpr double pi = std::numbers::pi;
  angle = std::remainder(angle, 2 * pi);  // (-pi, pi]
  // Leftward angles flip by half a turn: 3pi/4 becomes -pi/4.
  if (angle > pi / 2) angle -= pi;
  // -pi/2 becomes pi/2, so the result lies in (-pi/2, pi/2].
  if (angle <= -pi / 2) angle += pi;
  return angle;
}

std::optional<LinePlacement> placeAlongLine(const std::vector<ui::Point>& line, double length,
                                            double tolerance) {
  std::optional<LinePlacement> best;
  // Starting at `length` means only runs at least as long as the label qualify. With >=, an equal
  // later run replaces an earlier one.
  double bestChord = length;
  // Straight runs, found greedily: each runs from where the last one ended as far as the line
  // stays close to the chord.
  for (std::size_t start = 0; start + 1 < line.size();) {
    std::size_t end = start + 1;
    // Grows the run while every point from start+1 through end stays within `tolerance` of the
    // longer chord from start to end+1.
    while (end + 1 < line.size() &&
           std::all_of(line.begin() + static_cast<std::ptrdiff_t>(start) + 1,
                       line.begin() + static_cast<std::ptrdiff_t>(end) + 1, [&](ui::Point p) {
                         return distanceToLine(p, line[start], line[end + 1]) <= tolerance;
                       }))
      ++end;
    const ui::Point a = line[start], b = line[end];
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    if (chord >= bestChord) {
      bestChord = chord;
      // The stored length is the straight chord, not the length of the path along the line.
      best = LinePlacement{
          {(a.x + b.x) / 2, (a.y + b.y) / 2}, readableAngle(std::atan2(b.y - a.y, b.x - a.x)), chord};
    }
    // The next run starts at this run's last vertex. Because end is at least start+1, the loop
    // always advances.
    start = end;
  }
  return best;
}

}  // namespace mapkit
