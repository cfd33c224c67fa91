#pragma once

#include <pango/pangocairo.h>

#include <mutex>
#include <optional>
#include <string>

#include "platform/render/font.h"

// Internal to the renderer: the one private font set that every layout uses.
namespace ui::fonts {

// The catalogue face of a name; nothing when the name is unknown, its file is not installed or
// the name was marked missing.
std::optional<Font> catalogueFont(const std::string& name, double size);
std::string systemFamily(FontDesign design);
void setMissing(const std::string& name, bool missing);

// Guards every use of the font map, the measuring context and cached layouts.
std::mutex& textMutex();
// Context for layouts: unhinted metrics, unrounded positions, so sizes never depend on the target.
PangoContext* layoutContext();
// Description of a font (owned by the cache).
const PangoFontDescription* description(const Font& font);
// File of the face that actually draws the font (for checks that the catalogue resolves).
std::string resolvedFile(const Font& font);

}  // namespace ui::fonts
