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
  radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
  if (radius <= 0) return rect(r);
  constexpr double quarter = M_PI / 2;
  Path p;
  p.moveTo({r.minX() + radius, r.minY()});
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
  p.moveTo({cx + rx, cy});
  p.curveTo({cx + rx, cy + ry * kappa}, {cx + rx * kappa, cy + ry}, {cx, cy + ry});
  p.curveTo({cx - rx * kappa, cy + ry}, {cx - rx, cy + ry * kappa}, {cx - rx, cy});
  p.curveTo({cx - rx, cy - ry * kappa}, {cx - rx * kappa, cy - ry}, {cx, cy - ry});
  p.curveTo({cx + rx * kappa, cy - ry}, {cx + rx, cy - ry * kappa}, {cx + rx, cy});
  p.close();
  return p;
}

Path& Path::moveTo(Point p) {
  ops_.push_back({Verb::move, {p.x, p.y}});
  return *this;
}

Path& Path::lineTo(Point p) {
  ops_.push_back({Verb::line, {p.x, p.y}});
  return *this;
}

Path& Path::curveTo(Point c1, Point c2, Point end) {
  ops_.push_back({Verb::curve, {c1.x, c1.y, c2.x, c2.y, end.x, end.y}});
  return *this;
}

Path& Path::arc(Point center, double radius, double a0, double a1) {
  ops_.push_back({Verb::arc, {center.x, center.y, radius, a0, a1}});
  return *this;
}

Path& Path::close() {
  ops_.push_back({Verb::close, {}});
  return *this;
}

Path& Path::append(const Path& other) {
  ops_.insert(ops_.end(), other.ops_.begin(), other.ops_.end());
  return *this;
}

Rect Path::bounds() const {
  double x0 = std::numeric_limits<double>::max(), y0 = x0;
  double x1 = std::numeric_limits<double>::lowest(), y1 = x1;
  auto add = [&](double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  };
  for (const auto& op : ops_) {
    switch (op.verb) {
      case Verb::move:
      case Verb::line:
        add(op.v[0], op.v[1]);
        break;
      case Verb::curve:
        for (int i = 0; i < 6; i += 2) add(op.v[i], op.v[i + 1]);
        break;
      case Verb::arc:
        add(op.v[0] - op.v[2], op.v[1] - op.v[2]);
        add(op.v[0] + op.v[2], op.v[1] + op.v[2]);
        break;
      case Verb::close:
        break;
    }
  }
  if (x1 < x0) return {};
  return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace ui
