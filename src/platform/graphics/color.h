#pragma once

#include <string>

namespace ui {

// An sRGB colour with components in 0...1.
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  static constexpr Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // Parses "#RRGGBB" or "#RRGGBBAA"; returns false (leaving `out` alone) on anything else.
  static bool parseHex(const std::string& text, Color& out);

  // Derived colours replace alpha; they never multiply it.
  constexpr Color withAlpha(double a) const { return {red, green, blue, a}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace ui
