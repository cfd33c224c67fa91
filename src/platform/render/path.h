#pragma once

#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace ui {

// A vector outline in points, built from moves, lines, curves and arcs; filled with the non-zero rule.
class Path {
 public:
  static Path rect(const Rect& r);
  // Rounded rectangle; the radius is clamped to half the shorter side (a capsule at that limit).
  static Path roundedRect(const Rect& r, double radius);
  static Path capsule(const Rect& r);
  static Path ellipse(const Rect& r);

  Path& moveTo(Point p);
  Path& lineTo(Point p);
  Path& curveTo(Point c1, Point c2, Point end);
  // Circular arc around `center` from angle a0 to a1 (radians, clockwise on screen as y grows down).
  Path& arc(Point center, double radius, double a0, double a1);
  Path& close();
  Path& append(const Path& other);

  bool empty() const { return ops_.empty(); }
  // Bounding box of the points (control points included).
  Rect bounds() const;

  enum class Verb { move, line, curve, arc, close };
  struct Op {
    Verb verb;
    double v[6];
  };
  const std::vector<Op>& ops() const { return ops_; }

 private:
  std::vector<Op> ops_;
};

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

struct StrokeStyle {
  double width = 1;
  LineCap cap = LineCap::butt;
  LineJoin join = LineJoin::miter;
  double miterLimit = 10;
  std::vector<double> dash;  // on/off lengths in points; empty = solid
  double dashPhase = 0;
};

struct GradientStop {
  double location = 0;  // 0...1
  Color color;
};

// Colours along the line from `start` to `end` (in the user space of the call that uses it).
struct LinearGradient {
  std::vector<GradientStop> stops;
  Point start;
  Point end;
};

}  // namespace ui
