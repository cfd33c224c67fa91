#pragma once

#include <cairo.h>

#include <string>

// Internal to the renderer: the system symbols, drawn as vector icons on a 24 x 24 grid in the
// current source colour. Filled shapes keep their details by clearing them out of the fill.
namespace ui::symbols {

// Draws the symbol; false (and nothing drawn) for an unknown name.
bool draw(cairo_t* cr, const std::string& name, double lineWidth);
// The visible stand-in for an unknown name: a crossed box.
void drawPlaceholder(cairo_t* cr, double lineWidth);
bool known(const std::string& name);

}  // namespace ui::symbols
