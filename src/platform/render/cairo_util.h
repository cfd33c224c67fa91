#pragma once

#include <cairo.h>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/render/path.h"

// Internal to the renderer: small bridges from our value types to cairo.
namespace ui::cairo_util {

void setColor(cairo_t* cr, const Color& c);
// Replaces the current cairo path with `path`.
void setPath(cairo_t* cr, const Path& path);
// Device-space (pixel) bounds of the current path's fill area, expanded by `pad` pixels, rounded out.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};
PixelRect deviceBounds(cairo_t* cr, double pad);

}  // namespace ui::cairo_util
