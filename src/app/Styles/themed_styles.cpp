#include "app/Styles/themed_styles.h"

#include "app/Styles/style_catalogue.h"
#include "app/Styles/theme_appearance.h"
#include "platform/foundation/url.h"

namespace vendrosk {
namespace {

// The chosen style's map design for both navigating and previewing, when its address parses;
// else the kit's own designs stay.
void adoptSelectedMapDesign(nav::NavigationStyle& style, nav::StyleType type) {
  if (auto url = foundation::URL::parse(selectedStyleURL())) {
    style.setMapStyleURL(url->absoluteString());
    style.setPreviewMapStyleURL(url->absoluteString());
  }
  style.setStyleType(type);
  style.setStatusBarStyle(nav::StatusBarStyle::lightContent);
}

// Runs after the kit's own day look, so the theme's settings win.
void applySelectedTheme(nav::NavigationStyle& style) {
  const StyleTheme theme = selectedStyleTheme();
  style.setTintColor(theme.uiAccentColor);
  style.setFontFamily(theme.uiFontName);
  applyThemeAppearance();
}

}  // namespace

ThemedDayStyle::ThemedDayStyle() {
  adoptSelectedMapDesign(*this, nav::StyleType::day);
}

void ThemedDayStyle::apply() {
  nav::DayStyle::apply();
  applySelectedTheme(*this);
}

ThemedNightStyle::ThemedNightStyle() {
  adoptSelectedMapDesign(*this, nav::StyleType::night);
}

void ThemedNightStyle::apply() {
  // The kit's night look is its day look.
  nav::DayStyle::apply();
  applySelectedTheme(*this);
}

}  // namespace vendrosk
