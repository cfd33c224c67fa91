/*
 * Helpers that pick a themed control's font, let a title shrink before it is cut short, and choose
 * a corner radius from the theme's corner family.
 */
#include "app/MapScreen/theme_font.h"

namespace vendrosk {

ui::Font themeFont(const StyleTheme& theme, double size, ui::FontWeight fallbackWeight) {
  if (theme.uiFontName) {
    // A named font that fails to load falls through to the system font, the same as a theme that
    // names none.
    if (auto font = ui::Font::named(*theme.uiFontName, size)) return *font;
  }
  return ui::Font::system(size, fallbackWeight);
}

void shrinkTitleToFit(ui::Label& title) {
  title.setAdjustsFontSizeToFitWidth(true);
  title.setMinimumScaleFactor(kTitleMinimumScale);
}

double cornerRadius(const StyleTheme* theme, double rounded, double square, double pill) {
  if (theme && theme->uiCornerStyle == ThemeCornerStyle::rounded) return rounded;
  if (theme && theme->uiCornerStyle == ThemeCornerStyle::square) return square;
  return pill;
}

}  // namespace vendrosk
