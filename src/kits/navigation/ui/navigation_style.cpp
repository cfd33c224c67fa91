/*
 * Constructs the kit's styles. The base style uses one URL for both the navigating and the
 * previewing map design, and starts the tint at the kit blue. DayStyle applies by writing the
 * kit's appearance settings. NightStyle reuses that with the night design and a light status bar.
 */
#include "kits/navigation/ui/navigation_style.h"

#include "kits/navigation/ui/kit_appearance.h"
#include "kits/navigation/ui/kit_colors.h"

namespace nav {

// Members initialise in declaration order, so `mapStyleURL_` copies the argument before
// `previewMapStyleURL_` moves from it.
NavigationStyle::NavigationStyle(StyleType type, std::string mapStyleURL, StatusBarStyle statusBar)
    : mapStyleURL_(mapStyleURL),
      previewMapStyleURL_(std::move(mapStyleURL)),
      styleType_(type),
      statusBarStyle_(statusBar),
      tintColor_(kKitBlue) {}

DayStyle::DayStyle() : DayStyle(StyleType::day, kDefaultDayMapStyleURL, StatusBarStyle::darkContent) {}

DayStyle::DayStyle(StyleType type, std::string mapStyleURL, StatusBarStyle statusBar)
    : NavigationStyle(type, std::move(mapStyleURL), statusBar) {}

void DayStyle::apply() {
  writeKitAppearance();
}

NightStyle::NightStyle()
    : DayStyle(StyleType::night, kDefaultNightMapStyleURL, StatusBarStyle::lightContent) {}

}  // namespace nav
