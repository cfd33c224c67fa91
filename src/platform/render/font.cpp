/*
 * Builds Font values: catalogue fonts come from the font system, the system font takes its family
 * from the design but keeps the weight asked for, and withSize copies every other field.
 */
#include "platform/render/font.h"

#include "platform/render/font_system.h"

namespace ui {

std::optional<Font> Font::named(const std::string& name, double size) {
  return fonts::catalogueFont(name, size);
}

Font Font::system(double size, FontWeight weight, FontDesign design) {
  return Font{"System", fonts::systemFamily(design), size, weight, false};
}

Font Font::withSize(double newSize) const {
  Font copy = *this;
  copy.size = newSize;
  return copy;
}

void Font::setMissingForTesting(const std::string& name, bool missing) {
  fonts::setMissing(name, missing);
}

}  // namespace ui
