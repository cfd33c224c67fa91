#pragma once

#include "app/Styles/style_theme.h"
#include "platform/render/font.h"
#include "platform/ui/label.h"

namespace vendrosk {

// A themed text's font: the theme's font at `size` when it names one that exists, else the
// system font of that size at `fallbackWeight`.
ui::Font themeFont(const StyleTheme& theme, double size, ui::FontWeight fallbackWeight);

// The smallest a themed title is drawn, as a share of its font size: smaller reads poorly on a
// moving screen, so a longer title is cut short there.
inline constexpr double kTitleMinimumScale = 0.6;

// A title in a button of fixed width (the route preview's equal thirds): a theme's wide font or a
// longer feedback text is drawn smaller, down to kTitleMinimumScale, before it is cut short.
void shrinkTitleToFit(ui::Label& title);

// The radius of a themed control by its theme's corner family: `rounded` or `square` when the
// theme says so, else (pill, or no theme yet) `pill`.
double cornerRadius(const StyleTheme* theme, double rounded, double square, double pill);

}  // namespace vendrosk
