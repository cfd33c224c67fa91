#pragma once

#include <optional>
#include <string>

#include "platform/graphics/color.h"

namespace nav {

enum class StyleType { day, night };
enum class StatusBarStyle { darkContent, lightContent };

// The map designs the kit shows when a style does not choose its own.
inline constexpr const char* kDefaultDayMapStyleURL = "mapbox://styles/navigation/nav-day";
inline constexpr const char* kDefaultNightMapStyleURL = "mapbox://styles/navigation/nav-night";

// A look for the navigation screens: the map design to load while navigating and while
// previewing, and how the kit's views are dressed. The navigation view calls `apply` whenever it
// makes the style the active one; subclasses override it to dress the views their own way.
class NavigationStyle {
 public:
  virtual ~NavigationStyle() = default;

  const std::string& mapStyleURL() const { return mapStyleURL_; }
  void setMapStyleURL(std::string url) { mapStyleURL_ = std::move(url); }
  const std::string& previewMapStyleURL() const { return previewMapStyleURL_; }
  void setPreviewMapStyleURL(std::string url) { previewMapStyleURL_ = std::move(url); }
  StyleType styleType() const { return styleType_; }
  void setStyleType(StyleType type) { styleType_ = type; }
  StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
  void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }
  const std::optional<ui::Color>& tintColor() const { return tintColor_; }
  void setTintColor(std::optional<ui::Color> color) { tintColor_ = color; }
  const std::optional<std::string>& fontFamily() const { return fontFamily_; }
  void setFontFamily(std::optional<std::string> family) { fontFamily_ = std::move(family); }

  virtual void apply() = 0;

 protected:
  NavigationStyle(StyleType type, std::string mapStyleURL, StatusBarStyle statusBar);

 private:
  std::string mapStyleURL_;
  std::string previewMapStyleURL_;
  StyleType styleType_;
  StatusBarStyle statusBarStyle_;
  std::optional<ui::Color> tintColor_;
  std::optional<std::string> fontFamily_;
};

// The kit's daytime look: its day map design and its own view appearance for every idiom.
class DayStyle : public NavigationStyle {
 public:
  DayStyle();
  // Writes the kit's own appearance settings (later settings by subclasses win).
  void apply() override;

 protected:
  DayStyle(StyleType type, std::string mapStyleURL, StatusBarStyle statusBar);
};

// The kit's night look: its night map design; the views are dressed as by day.
class NightStyle : public DayStyle {
 public:
  NightStyle();
};

}  // namespace nav
