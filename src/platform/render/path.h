#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace ui {

// Which parts of a self-overlapping outline count as inside when it is filled or clipped to.
// evenOdd makes inner rings holes whatever their direction (map polygons with courtyards).
enum class FillRule { nonZero, evenOdd };

// A vector outline in points, built from moves, lines, curves and arcs.
class Path {
 public:
  static Path rect(const Rect& r);
  // Rounded rectangle; the radius is clamped to half the shorter side (a capsule at that limit).
  static Path roundedRect(const Rect& r, double radius);
  static Path capsule(const Rect& r);
  static Path ellipse(const Rect& r);
  // One open arc all the way round (not closed: a stroke of it has caps where it starts and ends).
  static Path circle(Point center, double radius);

  // Moves, lines and closes are inline: map layers build outlines of many thousand points.
  Path& moveTo(Point p) { return addPoint(Verb::move, p); }
  Path& lineTo(Point p) { return addPoint(Verb::line, p); }
  Path& curveTo(Point c1, Point c2, Point end);
  // Circular arc around `center` from angle a0 to a1 (radians, clockwise on screen as y grows down).
  Path& arc(Point center, double radius, double a0, double a1);
  Path& close() { return add(Verb::close, {}); }
  Path& append(const Path& other);
  // Empties the path but keeps its storage, for building many large outlines one after another.
  void clear();

  bool empty() const { return verbs_.empty(); }
  // Bounding box of the points (control points included).
  Rect bounds() const;

  // The values each verb takes: move and line x y; curve c1 c2 end (x y each); arc centre x y,
  // radius, start and end angle; close none.
  enum class Verb : unsigned char { move, line, curve, arc, close };
  static constexpr std::size_t valueCount(Verb verb) {
    constexpr std::size_t counts[] = {2, 2, 6, 5, 0};
    return counts[static_cast<std::size_t>(verb)];
  }
  // Calls visit(verb, values) for each element in order; `values` points at valueCount(verb) doubles.
  template <typename Visit>
  void forEach(Visit&& visit) const {
    const double* values = values_.data();
    for (Verb verb : verbs_) {
      visit(verb, values);
      values += valueCount(verb);
    }
  }

 private:
  Path& addPoint(Verb verb, Point p) {
    verbs_.push_back(verb);
    values_.push_back(p.x);
    values_.push_back(p.y);
    return *this;
  }
  Path& add(Verb verb, std::initializer_list<double> values) {
    verbs_.push_back(verb);
    values_.insert(values_.end(), values);
    return *this;
  }
  // Kept apart (not one record per element) so a line costs 17 bytes, not the size of a curve.
  std::vector<Verb> verbs_;
  std::vector<double> values_;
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
// The colours spread evenly from 0 to 1 (one colour stands at 0).
std::vector<GradientStop> evenGradientStops(const std::vector<Color>& colors);

// Colours along the line from `start` to `end` (in the user space of the call that uses it).
struct LinearGradient {
  std::vector<GradientStop> stops;
  Point start;
  Point end;
};

}  // namespace ui
