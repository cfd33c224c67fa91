#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"

namespace vendrosk {

// Which family of corner radius a themed control uses; each control picks its own radius.
enum class ThemeCornerStyle { pill, rounded, square };

// The look that goes with a map style: route line and casing, puck, waypoint and cursor
// images, and the colours, font and corners of themed controls.
struct StyleTheme {
  ui::Color routeColor;
  std::optional<std::vector<double>> routeDashPattern;  // absent: a solid line
  double routeWidth = 0;                                // points
  double routeOpacity = 1;                              // 0...1
  ui::Color casingColor;
  double casingWidth = 0;  // points
  std::string puckImageName;
  std::string waypointImageName;
  ui::Color uiBackgroundColor;
  ui::Color uiBorderColor;
  ui::Color uiAccentColor;
  ui::Color uiTextColor;                  // on uiBackgroundColor
  ui::Color uiOnAccentColor;              // on uiAccentColor
  std::optional<std::string> uiFontName;  // absent: the system font
  ThemeCornerStyle uiCornerStyle = ThemeCornerStyle::rounded;
  double puckScale = 1;
  std::string cursorImageName;
  double waypointIconSize = 1;
  double cursorSize = 0;  // points, edge length of the centre cursor

  friend bool operator==(const StyleTheme&, const StyleTheme&) = default;
};

}  // namespace vendrosk
