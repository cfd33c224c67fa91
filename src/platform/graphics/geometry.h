/*
 * Plain value types for 2D layout: points, sizes, insets, rectangles and affine transforms. All
 * hold doubles, compare member by member and do no validation.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace ui {

// Points, sizes and rectangles in points (1/scale of a pixel), y growing downwards.
struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
  Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
  Point origin;
  Size size;

  static Rect make(double x, double y, double w, double h) { return Rect{{x, y}, {w, h}}; }
  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  Point center() const { return {midX(), midY()}; }
  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  // Half-open, so a point on maxX or maxY is outside, and rectangles that tile an area never both
  // contain one point.
  bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  Rect inset(const EdgeInsets& e) const {
    // The origin still moves by the insets while the size stops at 0: width 10 with left 6 and
    // right 6 gives width 0 at x + 6.
    return make(origin.x + e.left, origin.y + e.top, std::max(0.0, size.width - e.left - e.right),
                std::max(0.0, size.height - e.top - e.bottom));
  }
  Rect intersection(const Rect& o) const {
    double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    // Touching or disjoint rectangles give the zero Rect: (0,0,10,10) and (10,0,5,5) share only an
    // edge, so intersects() is false.
    if (x1 <= x0 || y1 <= y0) return {};
    return make(x0, y0, x1 - x0, y1 - y0);
  }
  bool intersects(const Rect& o) const { return !intersection(o).isEmpty(); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// 2D affine transform: [a b 0; c d 0; tx ty 1], applied as x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform rotation(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    // With y growing downwards, positive angles turn clockwise on screen: rotation(pi/2) maps
    // (1,0) to (0,1).
    return {cs, sn, -sn, cs, 0, 0};
  }
  // This transform followed by `o`.
  AffineTransform concat(const AffineTransform& o) const {
    // Row-vector product this × o: translation(1,0).concat(scale(2,2)) maps (0,0) first to (1,0),
    // then to (2,0).
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Compares exactly, so rotation(2*pi) is not the identity, because sin leaves a tiny non-zero b.
  bool isIdentity() const { return *this == AffineTransform{}; }
  friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

}  // namespace ui
