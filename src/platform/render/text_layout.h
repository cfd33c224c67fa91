#pragma once

#include <pango/pangocairo.h>

#include <string>

#include "platform/render/text.h"

// Internal to the renderer: cached pango layouts shared by measuring and drawing.
namespace ui::text {

struct LaidOut {
  PangoLayout* layout = nullptr;  // owned by the cache; valid until the next call to layout()
  Size size;                      // of the visible lines, rounded up to whole points
  double visibleHeight = 0;       // exact height of the lines within the line limit
};

// Must be called with fonts::textMutex() held, which also guards the returned layout.
LaidOut layout(const std::string& text, const Font& font, const TextLayoutSpec& spec);
// Drops every cached layout (with fonts::textMutex() held).
void clearCache();

}  // namespace ui::text
