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
// The grey of a pressed row.
inline constexpr Color kSystemGray4 = Color::rgba(209.0 / 255.0, 209.0 / 255.0, 214.0 / 255.0);
// The same roles in the dark appearance; there the grouped background is black and the rows
// lie on it in a dark grey.
inline constexpr Color kDarkLabel = Color::rgba(1, 1, 1);
inline constexpr Color kDarkSecondaryLabel = Color::rgba(235.0 / 255.0, 235.0 / 255.0, 245.0 / 255.0, 0.6);
inline constexpr Color kDarkSystemBackground = Color::rgba(0, 0, 0);
inline constexpr Color kDarkSystemGroupedBackground = Color::rgba(0, 0, 0);
inline constexpr Color kDarkSecondarySystemGroupedBackground =
    Color::rgba(28.0 / 255.0, 28.0 / 255.0, 30.0 / 255.0);
inline constexpr Color kDarkSeparator = Color::rgba(84.0 / 255.0, 84.0 / 255.0, 88.0 / 255.0, 0.6);
inline constexpr Color kDarkSystemGray4 = Color::rgba(58.0 / 255.0, 58.0 / 255.0, 60.0 / 255.0);

}  // namespace ui
