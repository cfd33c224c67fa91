#pragma once

#include "platform/graphics/color.h"
#include "platform/render/font.h"

namespace carplay::look {

// One look for every template: dark panels, white text and a bright accent, sized to be read at
// a glance and hit with a thumb while driving.
inline constexpr ui::Color kBackground = ui::Color::rgba(0.04, 0.06, 0.08);
inline constexpr ui::Color kPanel = ui::Color::rgba(0.11, 0.14, 0.17, 0.94);
inline constexpr ui::Color kRowHighlight = ui::Color::rgba(0.18, 0.23, 0.28);
inline constexpr ui::Color kButton = ui::Color::rgba(0.20, 0.25, 0.31, 0.96);
inline constexpr ui::Color kAccent = ui::Color::rgba(0.25, 0.66, 1.0);
inline constexpr ui::Color kGo = ui::Color::rgba(0.18, 0.75, 0.36);
inline constexpr ui::Color kText = ui::Color::rgba(1, 1, 1);
inline constexpr ui::Color kDimText = ui::Color::rgba(0.72, 0.77, 0.82);

inline constexpr double kBarHeight = 52;
inline constexpr double kButtonHeight = 44;
inline constexpr double kMapButtonSize = 56;
inline constexpr double kRowHeight = 64;
inline constexpr double kMargin = 10;
inline constexpr double kCornerRadius = 12;

inline ui::Font titleFont() {
  return ui::Font::system(22, ui::FontWeight::bold);
}
inline ui::Font rowFont() {
  return ui::Font::system(20, ui::FontWeight::semibold);
}
inline ui::Font detailFont() {
  return ui::Font::system(16);
}
inline ui::Font buttonFont() {
  return ui::Font::system(19, ui::FontWeight::bold);
}

}  // namespace carplay::look
