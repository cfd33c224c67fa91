/*
 * Builds vector outlines as two parallel lists, one verb per element and that verb's numbers in a
 * flat list of doubles. The shape factories only chain moveTo, lineTo, curveTo, arc and close, so
 * every shape ends up as the same kind of verb and value list. bounds() and every other reader
 * walk that list through forEach, which steps through the values using valueCount.
 * evenGradientStops is a small helper for gradients.
 */
#include "platform/render/path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

Path Path::rect(const Rect& r) {
  Path p;
  p.moveTo(r.origin)
      .lineTo({r.maxX(), r.minY()})
      .lineTo({r.maxX(), r.maxY()})
      .lineTo({r.minX(), r.maxY()})
      .close();
  return p;
}

Path Path::roundedRect(const Rect& r, double radius) {
  // Example: a 40 x 20 rect asked for radius 15 gets radius 10, half the shorter side, which turns
  // it into a capsule.
  radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
  // A radius of zero, or a negative one clamped to zero, falls back to the plain four-line
  // rectangle.
  if (radius <= 0) return rect(r);
  constexpr double quarter = M_PI / 2;
  Path p;
  // No lineTo is added between the corners: each straight side runs from one arc's end to the next
  // arc's start.
  p.moveTo({r.minX() + radius, r.minY()});
  // With y growing down, -quarter points straight up, so this corner sweeps from the top edge to
  // the right edge.
  p.arc({r.maxX() - radius, r.minY() + radius}, radius, -quarter, 0);
  p.arc({r.maxX() - radius, r.maxY() - radius}, radius, 0, quarter);
  p.arc({r.minX() + radius, r.maxY() - radius}, radius, quarter, 2 * quarter);
  p.arc({r.minX() + radius, r.minY() + radius}, radius, 2 * quarter, 3 * quarter);
  p.close();
  return p;
}

Path Path::capsule(const Rect& r) {
  return roundedRect(r, std::min(r.width(), r.height()) / 2);
}

Path Path::ellipse(const Rect& r) {
  // Four cubic quadrants; kappa places the control points on a circle's tangent.
  constexpr double kappa = 0.5522847498;
  const double rx = r.width() / 2, ry = r.height() / 2, cx = r.midX(), cy = r.midY();
  Path p;
  // Starts at the rightmost point and goes through the bottom, the left and the top before
  // returning to it.
  p.moveTo({cx + rx, cy});
  p.curveTo({cx + rx, cy + ry * kappa}, {cx + rx * kappa, cy + ry}, {cx, cy + ry});
  p.curveTo({cx - rx * kappa, cy + ry}, {cx - rx, cy + ry * kappa}, {cx - rx, cy});
  p.curveTo({cx - rx, cy - ry * kappa}, {cx - rx * kappa, cy - ry}, {cx, cy - ry});
  p.curveTo({cx + rx * kappa, cy - ry}, {cx + rx, cy - ry * kappa}, {cx + rx, cy});
  p.close();
  return p;
}

Path Path::circle(Point center, double radius) {
  Path p;
  // A single arc verb with no moveTo before it.
  p.arc(center, radius, 0, 2 * M_PI);
  return p;
}

Path& Path::curveTo(Point c1, Point c2, Point end) {
  return add(Verb::curve, {c1.x, c1.y, c2.x, c2.y, end.x, end.y});
}

Path& Path::arc(Point center, double radius, double a0, double a1) {
  return add(Verb::arc, {center.x, center.y, radius, a0, a1});
}

Path& Path::append(const Path& other) {
  // Both lists grow together, so the verbs of `other` still line up with their values.
  verbs_.insert(verbs_.end(), other.verbs_.begin(), other.verbs_.end());
  values_.insert(values_.end(), other.values_.begin(), other.values_.end());
  return *this;
}

void Path::clear() {
  verbs_.clear();
  values_.clear();
}

// Both lists keep their capacity, so refilling them reuses the storage.
Rect Path::bounds() const {
  // The box starts inverted so the first point included sets all four edges.
  double x0 = std::numeric_limits<double>::max(), y0 = x0;
  double x1 = std::numeric_limits<double>::lowest(), y1 = x1;
  auto include = [&](double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  };
  forEach([&](Verb verb, const double* v) {
    switch (verb) {
      case Verb::move:
      case Verb::line:
        include(v[0], v[1]);
        break;
      case Verb::curve:
        for (int i = 0; i < 6; i += 2) include(v[i], v[i + 1]);
        break;
      case Verb::arc:
        // An arc adds the square around its whole circle, whatever part of it is swept, so a
        // quarter arc reports the full circle's box.
        include(v[0] - v[2], v[1] - v[2]);
        include(v[0] + v[2], v[1] + v[2]);
        break;
      case Verb::close:
        break;
    }
  });
  // An empty path, or one holding only closes, includes no point and gives an empty rect.
  if (x1 < x0) return {};
  return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

// Example: three colours give stops at 0, 0.5 and 1. An empty list gives no stops.
std::vector<GradientStop> evenGradientStops(const std::vector<Color>& colors) {
  std::vector<GradientStop> stops;
  const auto count = colors.size();
  for (std::size_t i = 0; i < count; ++i)
    stops.push_back({count == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(count - 1), colors[i]});
  return stops;
}

}  // namespace ui
