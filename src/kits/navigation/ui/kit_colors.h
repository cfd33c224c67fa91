#pragma once

#include "platform/graphics/color.h"

namespace nav {

// The navigation kit's accent colours: the defaults of its buttons, badges, routes and signs
// wherever no appearance setting replaces them.
inline constexpr ui::Color kKitBlue = ui::Color::rgba(0.22, 0.47, 0.96);
inline constexpr ui::Color kKitRed = ui::Color::rgba(0.85, 0.15, 0.15);

}  // namespace nav
