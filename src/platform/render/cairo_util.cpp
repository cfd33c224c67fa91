/*
 * Bridges the renderer's value types to cairo state: a colour becomes the source, a Path is
 * replayed verb by verb into cairo's current path, and deviceBounds measures that path's fill in
 * device pixels. Callers set the path with setPath first; deviceBounds reads it without consuming
 * it.
 */
#include "platform/render/cairo_util.h"

#include <algorithm>
#include <cmath>

namespace ui::cairo_util {

void setColor(cairo_t* cr, const Color& c) {
  cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

void setPath(cairo_t* cr, const Path& path) {
  cairo_new_path(cr);
  path.forEach([cr](Path::Verb verb, const double* v) {
    switch (verb) {
      case Path::Verb::move:
        cairo_move_to(cr, v[0], v[1]);
        break;
      case Path::Verb::line:
        cairo_line_to(cr, v[0], v[1]);
        break;
      case Path::Verb::curve:
        cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
      case Path::Verb::arc:
        // An end angle below the start draws the arc the other way round: start 0 and end −π/2 go
        // through cairo_arc_negative.
        if (v[4] >= v[3])
          cairo_arc(cr, v[0], v[1], v[2], v[3], v[4]);
        else
          cairo_arc_negative(cr, v[0], v[1], v[2], v[3], v[4]);
        break;
      case Path::Verb::close:
        cairo_close_path(cr);
        break;
    }
  });
}

PixelRect deviceBounds(cairo_t* cr, double pad) {
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  // The four corners of the user-space box are each taken to device space, so under a rotation the
  // result is the device box enclosing all of them.
  double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr, &xs[i], &ys[i]);
    minX = std::min(minX, xs[i]);
    minY = std::min(minY, ys[i]);
    maxX = std::max(maxX, xs[i]);
    maxY = std::max(maxY, ys[i]);
  }
  if (maxX < minX) return {};
  PixelRect r;
  r.x = static_cast<int>(std::floor(minX - pad));
  r.y = static_cast<int>(std::floor(minY - pad));
  r.width = static_cast<int>(std::ceil(maxX + pad)) - r.x;
  r.height = static_cast<int>(std::ceil(maxY + pad)) - r.y;
  return r;
}

}  // namespace ui::cairo_util
