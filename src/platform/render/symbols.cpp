/*
 * Draws the symbols known by name, each one a lambda that works in coordinates lying within 0 to
 * 24 on both axes. The lambda receives the line width its strokes should use. draw() looks the
 * name up, sets round caps and joins, and wraps the lambda in save/restore, so the caller's
 * context comes back unchanged. The caller sets the scale and the source colour. Holes are made
 * with cutOut, which draws with the clear operator, so a symbol is filled shape minus cut-away
 * strokes, with further strokes sometimes drawn on top. A name missing from the table draws
 * nothing; drawPlaceholder is the fallback.
 */
#include "platform/render/symbols.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

namespace ui::symbols {
namespace {

using Pt = std::pair<double, double>;

// Starts a new path so nothing left from an earlier shape joins this one. The first line_to, with
// no current point, acts as a move_to.
void polygon(cairo_t* cr, std::initializer_list<Pt> points) {
  cairo_new_path(cr);
  for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// The width stays set on the context after the call, until draw's restore.
void polyline(cairo_t* cr, std::initializer_list<Pt> points, double width) {
  cairo_new_path(cr);
  for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void disc(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
}

// The stroke is centred on radius r, so it covers r ± width / 2.
void ring(cairo_t* cr, double cx, double cy, double r, double width) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Each cairo_arc adds a line from the current point to its start, which draws the straight sides.
// r must not exceed half of w or h.
void roundedBox(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Runs `cut` with the clear operator, so what it draws becomes transparent.
void cutOut(cairo_t* cr, const std::function<void()>& cut) {
  // save/restore puts the operator back, so drawing after the cut paints normally.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cut();
  cairo_restore(cr);
}

using Drawer = std::function<void(cairo_t*, double)>;

// Built once on first use, a thread-safe function-local static. It is never freed.
const std::map<std::string, Drawer>& drawers() {
  static const auto* table = new std::map<std::string, Drawer>{
      {"map.fill",
       [](cairo_t* cr, double w) {
         // The strokes cut along the fold lines split the filled outline into three panels.
         polygon(cr, {{2, 5}, {8, 3}, {16, 5}, {22, 3}, {22, 19}, {16, 21}, {8, 19}, {2, 21}});
         cutOut(cr, [&] {
           polyline(cr, {{8, 3}, {8, 19}}, w * 0.6);
           polyline(cr, {{16, 5}, {16, 21}}, w * 0.6);
         });
       }},
      {"square.and.arrow.up.fill",
       [](cairo_t* cr, double w) {
         roundedBox(cr, 4, 9, 16, 13, 2.5);
         // The cut is 2.4 times the line width, which clears a margin around the shaft where it
         // crosses the box before the shaft itself is drawn.
         cutOut(cr, [&] { polyline(cr, {{12, 8}, {12, 16}}, w * 2.4); });
         polyline(cr, {{12, 2.5}, {12, 15}}, w);
         polyline(cr, {{7.5, 7}, {12, 2.5}, {16.5, 7}}, w);
       }},
      {"bookmark.fill",
       [](cairo_t* cr, double) {
         polygon(cr, {{6, 2}, {18, 2}, {18, 22}, {12, 16.5}, {6, 22}});
       }},
      {"bookmark.slash.fill",
       [](cairo_t* cr, double w) {
         polygon(cr, {{6, 2}, {18, 2}, {18, 22}, {12, 16.5}, {6, 22}});
         // The cut is 2.6 w wide and the slash is w wide, which leaves a 0.8 w gap on each side of
         // the slash.
         cutOut(cr, [&] { polyline(cr, {{2.5, 2.5}, {21.5, 21.5}}, w * 2.6); });
         polyline(cr, {{2.5, 2.5}, {21.5, 21.5}}, w);
       }},
      {"mappin.and.ellipse",
       [](cairo_t* cr, double w) {
         disc(cr, 12, 7.5, 5);
         polyline(cr, {{12, 12}, {12, 19}}, w);
         cairo_save(cr);
         // A radius-9 circle squashed to 1/3 height becomes an ellipse 18 wide and 6 tall around
         // (12, 19.5). Restoring before the stroke keeps the path and leaves the line width
         // unsquashed.
         cairo_translate(cr, 12, 19.5);
         cairo_scale(cr, 1, 1.0 / 3);
         cairo_new_path(cr);
         cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
         cairo_restore(cr);
         cairo_set_line_width(cr, w * 0.8);
         cairo_stroke(cr);
       }},
      {"mappin.circle.fill",
       [](cairo_t* cr, double w) {
         disc(cr, 12, 12, 11);
         cutOut(cr, [&] {
           disc(cr, 12, 9, 3.5);
           polyline(cr, {{12, 12}, {12, 18}}, w);
         });
       }},
      {"location.fill",
       [](cairo_t* cr, double) {
         polygon(cr, {{21, 3}, {3, 10.5}, {11, 13}, {13.5, 21}});
       }},
      {"scope",
       [](cairo_t* cr, double w) {
         ring(cr, 12, 12, 8, w);
         // Four ticks, from 1 to 6 and from 18 to 23 on each axis, lie outside the radius-8 ring.
         for (auto [a, b] : {std::pair<Pt, Pt>{{12, 1}, {12, 6}},
                             {{12, 18}, {12, 23}},
                             {{1, 12}, {6, 12}},
                             {{18, 12}, {23, 12}}})
           polyline(cr, {a, b}, w);
         disc(cr, 12, 12, 1.6);
       }},
      {"car.fill",
       [](cairo_t* cr, double) {
         polygon(cr, {{5.5, 11}, {7.5, 5}, {16.5, 5}, {18.5, 11}});
         roundedBox(cr, 2, 10, 20, 8, 2.5);
         // The cut discs have radius 3.2 and the wheels drawn after them radius 2.2, which leaves
         // a 1-unit transparent ring around each wheel.
         cutOut(cr, [&] {
           polygon(cr, {{8, 10}, {9, 6.8}, {15, 6.8}, {16, 10}});
           disc(cr, 7, 18, 3.2);
           disc(cr, 17, 18, 3.2);
         });
         disc(cr, 7, 18, 2.2);
         disc(cr, 17, 18, 2.2);
       }},
      {"chevron.up.chevron.down",
       [](cairo_t* cr, double w) {
         polyline(cr, {{7, 9}, {12, 4}, {17, 9}}, w);
         polyline(cr, {{7, 15}, {12, 20}, {17, 15}}, w);
       }},
      {"xmark.circle.fill",
       [](cairo_t* cr, double w) {
         disc(cr, 12, 12, 11);
         cutOut(cr, [&] {
           polyline(cr, {{8, 8}, {16, 16}}, w);
           polyline(cr, {{16, 8}, {8, 16}}, w);
         });
       }},
      {"checkmark.circle.fill",
       [](cairo_t* cr, double w) {
         disc(cr, 12, 12, 11);
         cutOut(cr, [&] { polyline(cr, {{7, 12.5}, {10.5, 16}, {17, 8.5}}, w); });
       }},
      {"heart.fill",
       [](cairo_t* cr, double) {
         disc(cr, 7.5, 8.5, 5.2);
         disc(cr, 16.5, 8.5, 5.2);
         polygon(cr, {{2.6, 10.2}, {12, 21}, {21.4, 10.2}, {12, 6}});
       }},
      {"photo.fill",
       [](cairo_t* cr, double) {
         roundedBox(cr, 2, 4, 20, 16, 2.5);
         cutOut(cr, [&] {
           polygon(cr, {{4, 18}, {9.5, 11}, {13.5, 15.5}, {16, 13}, {20, 18}});
           disc(cr, 16, 8.5, 2);
         });
       }},
      {"hand.tap.fill",
       [](cairo_t* cr, double w) {
         roundedBox(cr, 10, 5, 4.2, 12, 2.1);      // raised index finger
         roundedBox(cr, 14.2, 10.5, 3.2, 7, 1.6);  // folded fingers
         roundedBox(cr, 17.2, 11.5, 3.2, 6, 1.6);
         roundedBox(cr, 8, 13, 12.4, 9.5, 4);      // palm
         // The fixed widths here and in the next two symbols do not follow lineWidth.
         polyline(cr, {{9, 17}, {5.5, 13.5}}, 3);  // thumb
         for (auto [a, b] : {std::pair<Pt, Pt>{{12.1, 0.8}, {12.1, 2.6}},
                             {{7.6, 2.6}, {8.9, 3.9}},
                             {{16.6, 2.6}, {15.3, 3.9}}})
           polyline(cr, {a, b}, w * 0.8);
       }},
      {"hand.point.up.left.fill",
       [](cairo_t* cr, double) {
         roundedBox(cr, 9, 11, 12, 11, 4);
         polyline(cr, {{13.5, 14.5}, {5, 6}}, 4.2);
         polyline(cr, {{11, 19}, {7.5, 16.5}}, 3);
       }},
      {"paintbrush.fill",
       [](cairo_t* cr, double) {
         polyline(cr, {{20.5, 3.5}, {11.5, 12.5}}, 3.2);
         disc(cr, 8, 16, 3.8);
         polygon(cr, {{5, 14.5}, {2.5, 21.5}, {9.5, 19}});
       }},
      {"magnifyingglass",
       [](cairo_t* cr, double w) {
         ring(cr, 10, 10, 6.5, w);
         polyline(cr, {{15, 15}, {21, 21}}, w * 1.4);
       }},
  };
  return *table;
}

}  // namespace

bool known(const std::string& name) {
  // Checks the same table that draw uses.
  return drawers().count(name) > 0;
}

bool draw(cairo_t* cr, const std::string& name, double lineWidth) {
  auto it = drawers().find(name);
  // An unknown name returns false before the context is touched.
  if (it == drawers().end()) return false;
  // save/restore undoes the caps, joins, widths and operators the lambda sets.
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  it->second(cr, lineWidth);
  cairo_restore(cr);
  return true;
}

// Draws a square with both diagonals in a single stroke. The move_to calls start separate
// subpaths, so the diagonals are not joined to the square. The caller's line cap and join apply.
void drawPlaceholder(cairo_t* cr, double lineWidth) {
  cairo_save(cr);
  cairo_set_line_width(cr, lineWidth);
  cairo_new_path(cr);
  cairo_rectangle(cr, 3, 3, 18, 18);
  cairo_move_to(cr, 3, 3);
  cairo_line_to(cr, 21, 21);
  cairo_move_to(cr, 21, 3);
  cairo_line_to(cr, 3, 21);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace ui::symbols
