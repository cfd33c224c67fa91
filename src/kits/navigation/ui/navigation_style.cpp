#include "kits/navigation/ui/navigation_style.h"

#include "kits/navigation/ui/kit_appearance.h"

namespace nav {

namespace {
constexpr ui::Color kKitTint = ui::Color::rgba(0.22, 0.47, 0.96);
}

NavigationStyle::NavigationStyle(StyleType type, std::string mapStyleURL, StatusBarStyle statusBar)
    : mapStyleURL_(mapStyleURL),
      previewMapStyleURL_(std::move(mapStyleURL)),
      styleType_(type),
      statusBarStyle_(statusBar),
      tintColor_(kKitTint) {}

DayStyle::DayStyle() : DayStyle(StyleType::day, kDefaultDayMapStyleURL, StatusBarStyle::darkContent) {}

DayStyle::DayStyle(StyleType type, std::string mapStyleURL, StatusBarStyle statusBar)
    : NavigationStyle(type, std::move(mapStyleURL), statusBar) {}

void DayStyle::apply() { writeKitAppearance(); }

NightStyle::NightStyle() : DayStyle(StyleType::night, kDefaultNightMapStyleURL, StatusBarStyle::lightContent) {}

}  // namespace nav
