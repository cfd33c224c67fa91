/*
 * Defines the fixed list of map styles and the lookups that turn the stored style URL back into a
 * style or a theme. buildStyleCatalogue creates each entry through entry(), which gives it a fresh
 * random id and a URL made of a shared prefix plus a per-style id. allStyles keeps one build for
 * the life of the process, and its order sets both the grid order and the default, entry 0.
 * selectedStyleURL reads the user default, and selectedStyleTheme maps it through styleWithURL,
 * falling back to entry 0 when no entry matches.
 */
#include "app/Styles/style_catalogue.h"

#include "app/App/settings_keys.h"
#include "platform/foundation/user_defaults.h"

namespace vendrosk {

namespace {

// Every URL is this prefix followed by the per-style id, so two entries compare equal in
// styleWithURL only when those ids are equal.
constexpr std::string_view kStyleURLPrefix = "mapbox://styles/morvena/";

// Shorthand that keeps the theme tables compact; every component in them lies between 0 and 1.
constexpr ui::Color rgba(double r, double g, double b, double a) {
  return ui::Color::rgba(r, g, b, a);
}
// Shared by the entries whose text or on-accent colour is plain white.
constexpr ui::Color kWhite = ui::Color::white();

// Name, asset name and theme are taken by value and moved into the result; the style id is only
// read to build the URL.
MapStyle entry(std::string name, std::string_view styleId, std::string assetName, StyleTheme theme,
               bool shows3DBuildings) {
  // The id is random on each call, so ids differ between builds and between launches, and only url
  // identifies a style across them.
  return MapStyle{
      foundation::UUID::random(), std::move(name),  std::string(kStyleURLPrefix) + std::string(styleId),
      std::move(assetName),       std::move(theme), shows3DBuildings};
}

}  // namespace

// Order matters: index 0 is the default in the lookups below and on the welcome page, and the grid
// shows entries in this order. In every entry the casing is 2 to 3 points wider than the route,
// for example 10 against 8 in the first.
std::vector<MapStyle> buildStyleCatalogue() {
  using enum ThemeCornerStyle;
  std::vector<MapStyle> styles;
  // The only entry with a puck scale above 1 (3.0), a 1.2 waypoint icon, and a 200-point cursor
  // with an image of its own; its route is dashed with a six-value pattern.
  styles.push_back(entry("Western", "cmoz0wn5h002e01s77lge5s51", "western",
                         {.routeColor = rgba(0.78, 0.12, 0.10, 1),
                          .routeDashPattern = std::vector<double>{1, 0.8, 2, 0.5, 1.5, 0.7},
                          .routeWidth = 8,
                          .routeOpacity = 0.95,
                          .casingColor = rgba(0.30, 0.05, 0.04, 0.90),
                          .casingWidth = 10,
                          .puckImageName = "puck",
                          .waypointImageName = "rdr2",
                          .uiBackgroundColor = rgba(0.20, 0.13, 0.07, 0.92),
                          .uiBorderColor = rgba(0.78, 0.62, 0.30, 0.95),
                          .uiAccentColor = rgba(0.98, 0.85, 0.45, 1),
                          .uiTextColor = rgba(0.98, 0.92, 0.78, 1),
                          .uiOnAccentColor = rgba(0.20, 0.13, 0.07, 1),
                          .uiFontName = "AmericanTypewriter-Bold",
                          .uiCornerStyle = rounded,
                          .puckScale = 3.0,
                          .cursorImageName = "cursor-rdr2",
                          .waypointIconSize = 1.2,
                          .cursorSize = 200},
                         false));
  // Solid route, since no dash pattern is given; the accent colour repeats the route colour.
  styles.push_back(entry("San Andreas", "cmoyza2np000x01s64wrx88mf", "gtasa",
                         {.routeColor = rgba(1, 0.55, 0.10, 1),
                          .routeDashPattern = std::nullopt,
                          .routeWidth = 7,
                          .routeOpacity = 0.95,
                          .casingColor = rgba(0.06, 0.18, 0.06, 0.95),
                          .casingWidth = 9.5,
                          .puckImageName = "gtasan_puck",
                          .waypointImageName = "general_waypoint",
                          .uiBackgroundColor = rgba(0.08, 0.11, 0.05, 0.95),
                          .uiBorderColor = rgba(0.30, 0.65, 0.20, 0.95),
                          .uiAccentColor = rgba(1, 0.55, 0.10, 1),
                          .uiTextColor = kWhite,
                          .uiOnAccentColor = rgba(0.08, 0.05, 0.02, 1),
                          .uiFontName = "Impact",
                          .uiCornerStyle = rounded,
                          .puckScale = 0.5,
                          .cursorImageName = "cursor-gtav",
                          .waypointIconSize = 0.6,
                          .cursorSize = 336},
                         false));
  // Solid route; the casing and the control background share one near-black, and the on-accent
  // colour is the same shade made fully opaque.
  styles.push_back(entry("Los Angeles", "cmoz0wenk000z01s661f90v8a", "gtav",
                         {.routeColor = rgba(0.30, 0.85, 1, 1),
                          .routeDashPattern = std::nullopt,
                          .routeWidth = 7,
                          .routeOpacity = 0.95,
                          .casingColor = rgba(0.04, 0.04, 0.06, 0.95),
                          .casingWidth = 9.5,
                          .puckImageName = "gtav_puck",
                          .waypointImageName = "general_waypoint",
                          .uiBackgroundColor = rgba(0.04, 0.04, 0.06, 0.95),
                          .uiBorderColor = rgba(0.95, 0.20, 0.55, 0.95),
                          .uiAccentColor = rgba(1, 0.85, 0.10, 1),
                          .uiTextColor = kWhite,
                          .uiOnAccentColor = rgba(0.04, 0.04, 0.06, 1),
                          .uiFontName = "Impact",
                          .uiCornerStyle = rounded,
                          .puckScale = 0.9,
                          .cursorImageName = "cursor-gtav",
                          .waypointIconSize = 0.6,
                          .cursorSize = 336},
                         false));
  // The only entry that shows 3D buildings. It has a solid, fully opaque route and square corners,
  // and the route, border and accent share one yellow. Its puck scale of 0.06 is shared only with
  // the last entry.
  styles.push_back(entry("Night City", "cmoz0wan1000w01sh4q313buc", "cyberpunk",
                         {.routeColor = rgba(1, 0.92, 0.10, 1),
                          .routeDashPattern = std::nullopt,
                          .routeWidth = 7,
                          .routeOpacity = 1.0,
                          .casingColor = rgba(1, 0.05, 0.55, 0.85),
                          .casingWidth = 9.5,
                          .puckImageName = "cyber_puck",
                          .waypointImageName = "general_waypoint",
                          .uiBackgroundColor = rgba(0.04, 0.04, 0.10, 0.95),
                          .uiBorderColor = rgba(1, 0.92, 0.10, 1),
                          .uiAccentColor = rgba(1, 0.92, 0.10, 1),
                          .uiTextColor = rgba(0.30, 0.95, 1, 1),
                          .uiOnAccentColor = rgba(0.04, 0.04, 0.10, 1),
                          .uiFontName = "Menlo-Bold",
                          .uiCornerStyle = square,
                          .puckScale = 0.06,
                          .cursorImageName = "cursor-gtav",
                          .waypointIconSize = 0.6,
                          .cursorSize = 336},
                         true));
  // Dashed with a four-value pattern; text on the accent colour is white.
  styles.push_back(entry("Stranger Maps", "cmdnoyuph001q01r5fvfebx23", "stranger",
                         {.routeColor = rgba(0.92, 0.10, 0.10, 1),
                          .routeDashPattern = std::vector<double>{1.5, 1, 0.5, 1},
                          .routeWidth = 7,
                          .routeOpacity = 0.95,
                          .casingColor = rgba(0.04, 0.02, 0.06, 0.95),
                          .casingWidth = 9.5,
                          .puckImageName = "gtasan_puck",
                          .waypointImageName = "general_waypoint",
                          .uiBackgroundColor = rgba(0.06, 0.03, 0.08, 0.95),
                          .uiBorderColor = rgba(0.92, 0.10, 0.10, 0.95),
                          .uiAccentColor = rgba(0.98, 0.20, 0.20, 1),
                          .uiTextColor = rgba(0.98, 0.92, 0.92, 1),
                          .uiOnAccentColor = kWhite,
                          .uiFontName = "Georgia-Bold",
                          .uiCornerStyle = rounded,
                          .puckScale = 0.5,
                          .cursorImageName = "cursor-gtav",
                          .waypointIconSize = 0.6,
                          .cursorSize = 336},
                         false));
  // Solid route with a 10-point casing; both text colours are white.
  styles.push_back(entry("Spider In New York", "cmdnoxy4x001p01r54ppxcjro", "spider",
                         {.routeColor = rgba(0.92, 0.15, 0.20, 1),
                          .routeDashPattern = std::nullopt,
                          .routeWidth = 7,
                          .routeOpacity = 0.95,
                          .casingColor = rgba(0.04, 0.07, 0.22, 0.85),
                          .casingWidth = 10,
                          .puckImageName = "gtasan_puck",
                          .waypointImageName = "general_waypoint",
                          .uiBackgroundColor = rgba(0.04, 0.06, 0.20, 0.95),
                          .uiBorderColor = rgba(0.92, 0.15, 0.20, 0.95),
                          .uiAccentColor = rgba(0.98, 0.20, 0.25, 1),
                          .uiTextColor = kWhite,
                          .uiOnAccentColor = kWhite,
                          .uiFontName = "HelveticaNeue-CondensedBold",
                          .uiCornerStyle = rounded,
                          .puckScale = 0.5,
                          .cursorImageName = "cursor-gtav",
                          .waypointIconSize = 0.6,
                          .cursorSize = 336},
                         false));
  // The widest casing in the list (11), a 3-and-3 dash, square corners and a fully opaque route.
  styles.push_back(entry("8-bit", "cmdnoyyhe00b001s86mut85ln", "8bit",
                         {.routeColor = rgba(1, 0.15, 0.15, 1),
                          .routeDashPattern = std::vector<double>{3, 3},
                          .routeWidth = 8,
                          .routeOpacity = 1.0,
                          .casingColor = rgba(0.02, 0.02, 0.04, 1),
                          .casingWidth = 11,
                          .puckImageName = "gtasan_puck",
                          .waypointImageName = "general_waypoint",
                          .uiBackgroundColor = rgba(0.02, 0.10, 0.55, 0.95),
                          .uiBorderColor = rgba(1, 0.15, 0.15, 1),
                          .uiAccentColor = rgba(1, 0.85, 0.10, 1),
                          .uiTextColor = kWhite,
                          .uiOnAccentColor = rgba(0.02, 0.05, 0.20, 1),
                          .uiFontName = "Menlo-Bold",
                          .uiCornerStyle = square,
                          .puckScale = 0.5,
                          .cursorImageName = "cursor-gtav",
                          .waypointIconSize = 0.6,
                          .cursorSize = 336},
                         false));
  // Dashed with a four-value pattern, with the rounded corners and typewriter font that the first
  // entry also uses.
  styles.push_back(entry("Treasure", "cmdnp1eki007b01qs50b87e85", "treasure",
                         {.routeColor = rgba(0.70, 0.10, 0.05, 1),
                          .routeDashPattern = std::vector<double>{4, 2, 1, 2},
                          .routeWidth = 7,
                          .routeOpacity = 0.95,
                          .casingColor = rgba(0.20, 0.10, 0.04, 0.95),
                          .casingWidth = 9.5,
                          .puckImageName = "gtasan_puck",
                          .waypointImageName = "general_waypoint",
                          .uiBackgroundColor = rgba(0.18, 0.08, 0.03, 0.95),
                          .uiBorderColor = rgba(0.78, 0.58, 0.20, 0.95),
                          .uiAccentColor = rgba(0.92, 0.75, 0.30, 1),
                          .uiTextColor = rgba(0.98, 0.90, 0.72, 1),
                          .uiOnAccentColor = rgba(0.18, 0.08, 0.03, 1),
                          .uiFontName = "AmericanTypewriter-Bold",
                          .uiCornerStyle = rounded,
                          .puckScale = 0.5,
                          .cursorImageName = "cursor-gtav",
                          .waypointIconSize = 0.6,
                          .cursorSize = 336},
                         false));
  // The thinnest route (6) and casing (8) in the list, a 2-and-1 dash, square corners, and the
  // same 0.06 puck scale as the Night City entry.
  styles.push_back(entry("Cyber Terminal", "cmdu4tllo00l301s8d7r5g09n", "terminal",
                         {.routeColor = rgba(0, 1, 0.50, 1),
                          .routeDashPattern = std::vector<double>{2, 1},
                          .routeWidth = 6,
                          .routeOpacity = 0.95,
                          .casingColor = rgba(0, 0.30, 0.20, 0.80),
                          .casingWidth = 8,
                          .puckImageName = "cyber_puck",
                          .waypointImageName = "general_waypoint",
                          .uiBackgroundColor = rgba(0.02, 0.06, 0.04, 0.95),
                          .uiBorderColor = rgba(0.10, 1, 0.55, 0.95),
                          .uiAccentColor = rgba(0.20, 1, 0.55, 1),
                          .uiTextColor = rgba(0.55, 1, 0.75, 1),
                          .uiOnAccentColor = rgba(0.02, 0.06, 0.04, 1),
                          .uiFontName = "Menlo-Bold",
                          .uiCornerStyle = square,
                          .puckScale = 0.06,
                          .cursorImageName = "cursor-gtav",
                          .waypointIconSize = 0.6,
                          .cursorSize = 336},
                         false));
  // Nine entries, the count the header states.
  return styles;
}

// Returns a reference to a static, so pointers into it, such as those styleWithURL hands out, stay
// valid for the rest of the run.
const std::vector<MapStyle>& allStyles() {
  // A function-local static: concurrent first calls build it once.
  static const std::vector<MapStyle> styles = buildStyleCatalogue();
  return styles;
}

const MapStyle* styleWithURL(std::string_view url) {
  // A linear scan with an exact comparison, so a URL that differs in case or has a trailing slash
  // gives null.
  for (const MapStyle& style : allStyles())
    if (style.url == url) return &style;
  return nullptr;
}

std::string selectedStyleURL() {
  // A stored value is returned as it is, even if no catalogue entry has it; only a missing key
  // falls back to entry 0.
  return foundation::UserDefaults::standard()
      .string(settings_key::kSelectedMapStyle)
      .value_or(allStyles()[0].url);
}

StyleTheme selectedStyleTheme() {
  // Example: a stored URL that no entry has gives null here, so the theme is entry 0's while
  // selectedStyleURL still returns the stored URL.
  const MapStyle* style = styleWithURL(selectedStyleURL());
  return style ? style->theme : allStyles()[0].theme;
}

}  // namespace vendrosk
