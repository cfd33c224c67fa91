/*
 * Reads "#RRGGBB" or "#RRGGBBAA" text into a Color, scaling each hex pair by 1/255.
 */
#include "platform/graphics/color.h"

#include <cctype>
#include <cstdlib>

namespace ui {

bool Color::parseHex(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  // "#FF8000" gives red 1, green 128/255 (about 0.502) and blue 0, with alpha 1 when no pair is
  // given.
  auto byte = [&](std::size_t at) { return std::strtol(text.substr(at, 2).c_str(), nullptr, 16) / 255.0; };
  out = Color{byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0};
  return true;
}

}  // namespace ui
