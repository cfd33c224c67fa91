#pragma once

#include "platform/graphics/color.h"

namespace ui {

// The platform's own dark surfaces: sheets, bars and the dark material share one grey.
inline constexpr Color kDarkSheetGrey = Color::rgba(0.11, 0.11, 0.12);

}  // namespace ui
