#pragma once

#include <cairo.h>

// Internal to the renderer: an approximate gaussian blur (three box passes) of an image surface,
// in place. Works on A8 and ARGB32 surfaces; `sigma` is in pixels.
namespace ui::blur {

void gaussianInPlace(cairo_surface_t* surface, double sigma);

}  // namespace ui::blur
