#pragma once

#include "app/Styles/style_theme.h"
#include "platform/render/font.h"

namespace vendrosk {

// A themed text's font: the theme's font at `size` when it names one that exists, else the
// system font of that size at `fallbackWeight`.
ui::Font themeFont(const StyleTheme& theme, double size, ui::FontWeight fallbackWeight);

// The radius of a themed control by its theme's corner family: `rounded` or `square` when the
// theme says so, else (pill, or no theme yet) `pill`.
double cornerRadius(const StyleTheme* theme, double rounded, double square, double pill);

}  // namespace vendrosk
