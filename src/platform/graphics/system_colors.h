#pragma once

#include "platform/graphics/color.h"

namespace ui {

// The platform's named system colours, in their light-appearance values (system blue is #007AFF).
// Every screen that uses them asks for these exact hues, so each is defined here once.
inline constexpr Color kSystemBlue = Color::rgba(0.0, 122.0 / 255.0, 1.0);
inline constexpr Color kSystemRed = Color::rgba(1.0, 59.0 / 255.0, 48.0 / 255.0);
inline constexpr Color kSystemPurple = Color::rgba(175.0 / 255.0, 82.0 / 255.0, 222.0 / 255.0);
inline constexpr Color kSystemPink = Color::rgba(1.0, 45.0 / 255.0, 85.0 / 255.0);
// Text and surfaces of the light appearance: primary and secondary text, plain and grouped
// backgrounds, the hairlines between list rows.
inline constexpr Color kLabel = Color::rgba(0, 0, 0);
inline constexpr Color kSecondaryLabel = Color::rgba(60.0 / 255.0, 60.0 / 255.0, 67.0 / 255.0, 0.6);
inline constexpr Color kSystemBackground = Color::rgba(1, 1, 1);
inline constexpr Color kSystemGroupedBackground = Color::rgba(242.0 / 255.0, 242.0 / 255.0, 247.0 / 255.0);
inline constexpr Color kSeparator = Color::rgba(60.0 / 255.0, 60.0 / 255.0, 67.0 / 255.0, 0.29);

}  // namespace ui
