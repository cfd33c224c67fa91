/*
 * Pushes one style theme into the shared appearance store as per-role settings for the navigation
 * kit's views. The settings are keyed by role, idiom, optional container role and slot.
 * applyThemeAppearance reads the selected theme once and runs applyIdiomAppearance for each of
 * three idioms. Each of those runs writes its view settings synchronously, then queues
 * applyMapViewAppearance on the main queue for the map view colours. ThemeColors derives the
 * shared palette afresh in both stages from the same theme, so the two stages agree on colours.
 */
#include "app/Styles/theme_appearance.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/MapScreen/theme_font.h"
#include "app/Styles/style_catalogue.h"
#include "kits/navigation/ui/appearance_roles.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/appearance.h"

namespace vendrosk {
namespace {

namespace role = nav::appearance_role;
namespace slot = nav::appearance_slot;

// Colours derived from a theme for one run. Alpha is replaced, never multiplied.
struct ThemeColors {
  // Derived once per call, so every role set in one run shares identical colours.
  explicit ThemeColors(const StyleTheme& theme)
      : panel(theme.uiBackgroundColor.withAlpha(1)),
        border(theme.uiBorderColor),
        accent(theme.uiAccentColor),
        text(theme.uiTextColor),
        dimText(theme.uiTextColor.withAlpha(0.65)) {}
  // The theme's background forced opaque; translucent panels are made later from this with their
  // own alpha.
  ui::Color panel;
  ui::Color border;
  ui::Color accent;
  ui::Color text;
  // Secondary text is the text colour at 0.65 alpha; for example, an alpha-0.9 text colour becomes
  // 0.65 rather than 0.585, because alpha is replaced.
  ui::Color dimText;
};

}  // namespace

void applyThemeAppearance() {
  // Read once here and passed down, so all three idioms and their queued map-view tasks see the
  // same theme even if the selection changes meanwhile.
  const StyleTheme theme = selectedStyleTheme();
  for (auto idiom :
       {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad, ui::UserInterfaceIdiom::carPlay}) {
    applyIdiomAppearance(theme, idiom);
  }
}

// Each setting is written with one store call, in source order, so where a role, container and
// slot repeat, the later call is the one that stands.
void applyIdiomAppearance(const StyleTheme& theme, ui::UserInterfaceIdiom idiom) {
  const ThemeColors c(theme);
  // Every themed text uses the theme's font at medium weight; only the point size varies per role.
  auto font = [&theme](double size) { return themeFont(theme, size, ui::FontWeight::medium); };
  // One view role (inside `container` when given), its settings made in the order listed.
  auto set = [idiom](std::string_view role, std::optional<std::string_view> container,
                     std::initializer_list<std::pair<std::string_view, ui::AppearanceValue>> settings) {
    // Each pair is one slot write for this role, idiom and container; the list's order is the
    // write order.
    for (const auto& [slot, value] : settings) {
      ui::AppearanceStore::shared().set(role, idiom, container, slot, value);
    }
  };
  const std::nullopt_t anywhere = std::nullopt;

  set(role::kTopInstructionBanner, anywhere, {{slot::kBackgroundColor, c.panel}});
  set(role::kTopBannerContainer, anywhere, {{slot::kBackgroundColor, c.panel}});
  set(role::kBottomTripProgressBanner, anywhere, {{slot::kBackgroundColor, c.panel}});
  set(role::kBottomBannerStrip, anywhere, {{slot::kBackgroundColor, c.panel}});
  set(role::kNextManeuverBanner, anywhere, {{slot::kBackgroundColor, c.panel}});
  set(role::kRoadNameBadge, anywhere,
      {{slot::kBackgroundColor, c.panel}, {slot::kBorderColor, c.border}, {slot::kBorderWidth, 1.5}});
  set(role::kRoadNameLabel, anywhere, {{slot::kTextColor, c.text}});
  // The maneuver arrow gets the same colours in three entries: unscoped, inside the top
  // instruction banner and inside the next-maneuver banner. These container-specific entries exist
  // alongside the unscoped one. The step-list entry set further down is a fourth.
  for (auto container : {std::optional<std::string_view>{}, std::optional{role::kTopInstructionBanner},
                         std::optional{role::kNextManeuverBanner}}) {
    set(role::kManeuverArrow, container,
        {{slot::kPrimaryColor, c.accent}, {slot::kSecondaryColor, c.dimText}});
  }
  set(role::kLaneArrow, anywhere,
      {{slot::kPrimaryColor, c.accent}, {slot::kSecondaryColor, c.text.withAlpha(0.4)}});
  set(role::kSpeedLimitSign, anywhere,
      {{slot::kSignBackgroundColor, c.panel},
       {slot::kTextColor, c.accent},
       {slot::kRegulatoryBorderColor, c.border}});
  set(role::kPrimaryInstructionText, role::kTopInstructionBanner,
      {{slot::kTextColor, c.text}, {slot::kFont, font(30)}});
  set(role::kSecondaryInstructionText, role::kTopInstructionBanner,
      {{slot::kTextColor, c.dimText}, {slot::kFont, font(26)}});
  set(role::kNextInstructionText, anywhere, {{slot::kTextColor, c.text}, {slot::kFont, font(20)}});
  set(role::kNextInstructionText, role::kNextManeuverBanner,
      {{slot::kTextColor, c.text}, {slot::kFont, font(14)}});
  set(role::kDistanceToManeuverLabel, role::kTopInstructionBanner,
      {{slot::kValueTextColor, c.accent},
       {slot::kUnitTextColor, c.accent.withAlpha(0.75)},
       {slot::kValueFont, font(22)},
       {slot::kUnitFont, font(14)}});
  set(role::kRemainingDistanceLabel, anywhere, {{slot::kTextColor, c.dimText}, {slot::kFont, font(18)}});
  set(role::kRemainingTimeLabel, anywhere, {{slot::kTextColor, c.accent}, {slot::kFont, font(28)}});
  set(role::kArrivalTimeLabel, anywhere, {{slot::kTextColor, c.text}, {slot::kFont, font(18)}});
  set(role::kDestinationLabel, anywhere, {{slot::kTextColor, c.text}, {slot::kFont, font(25)}});
  set(role::kRoadNameLabel, anywhere, {{slot::kFont, font(20)}});
  set(role::kFloatingMapButton, anywhere,
      {{slot::kBackgroundColor, c.panel},
       {slot::kTintColor, c.accent},
       {slot::kBorderColor, c.border},
       {slot::kBorderWidth, 1.5},
       {slot::kFont, font(17)}});
  set(role::kResumeButton, anywhere,
      {{slot::kBackgroundColor, c.panel},
       {slot::kTintColor, c.accent},
       {slot::kBorderColor, c.border},
       {slot::kFont, font(17)}});
  set(role::kBackButton, anywhere,
      {{slot::kBackgroundColor, c.panel}, {slot::kBorderColor, c.border}, {slot::kTintColor, c.accent}});
  set(role::kCancelButton, anywhere, {{slot::kTintColor, c.accent}});
  set(role::kPreviewButton, anywhere, {{slot::kTintColor, c.accent}});
  set(role::kStartButton, anywhere, {{slot::kTintColor, c.accent}});
  set(role::kNavigationRootView, anywhere, {{slot::kBackgroundColor, c.panel}});
  set(role::kSeparatorLine, anywhere, {{slot::kBackgroundColor, c.border.withAlpha(0.4)}});
  set(role::kStatusBanner, anywhere, {{slot::kBackgroundColor, c.panel}});
  // Both shield kinds share one colour scheme, so the loop avoids writing the same three slots
  // twice.
  for (auto shield : {role::kExitNumberBadge, role::kGenericRoadShield}) {
    set(shield, anywhere,
        {{slot::kForegroundColor, c.text},
         {slot::kBorderColor, c.border},
         {slot::kHighlightColor, c.accent}});
  }
  set(role::kStepListBackground, anywhere, {{slot::kBackgroundColor, c.panel}});
  set(role::kStepList, anywhere, {{slot::kBackgroundColor, c.panel}});
  set(role::kStepListCell, anywhere, {{slot::kBackgroundColor, c.panel}});
  set(role::kTableView, role::kStepList, {{slot::kBackgroundColor, c.panel}});
  set(role::kStepListPullHandle, anywhere,
      {{slot::kGradientColors, std::vector<ui::Color>{c.border.withAlpha(0.45), c.accent.withAlpha(0.85),
                                                      c.border.withAlpha(0.45)}}});
  set(role::kPrimaryInstructionText, role::kStepList, {{slot::kTextColor, c.text}});
  set(role::kSecondaryInstructionText, role::kStepList, {{slot::kTextColor, c.dimText}});
  set(role::kDistanceToManeuverLabel, role::kStepList,
      {{slot::kValueTextColor, c.accent}, {slot::kUnitTextColor, c.accent.withAlpha(0.75)}});
  set(role::kManeuverArrow, role::kStepList,
      {{slot::kPrimaryColor, c.accent}, {slot::kSecondaryColor, c.dimText}});
  set(role::kEndOfRoutePanel, anywhere, {{slot::kBackgroundColor, c.panel}});
  set(role::kEndOfRouteCommentField, anywhere,
      {{slot::kBackgroundColor, c.panel},
       {slot::kTextColor, c.text},
       {slot::kTintColor, c.accent},
       {slot::kFont, font(15)}});
  set(role::kEndOfRouteTitle, anywhere, {{slot::kTextColor, c.text}, {slot::kFont, font(22)}});
  set(role::kEndOfRouteCaption, anywhere, {{slot::kTextColor, c.dimText}, {slot::kFont, font(17)}});
  set(role::kEndOfRouteButton, anywhere, {{slot::kTextColor, c.accent}, {slot::kFont, font(18)}});
  set(role::kLaneGuidanceStrip, anywhere, {{slot::kBackgroundColor, c.panel}});
  // Translucent over the map; replaces the opaque setting above.
  set(role::kStatusBanner, anywhere, {{slot::kBackgroundColor, c.panel.withAlpha(0.85)}});
  set(role::kInstructionCardBody, role::kInstructionCard,
      {{slot::kBackgroundColor, c.panel},
       {slot::kHighlightedBackgroundColor, c.accent},
       {slot::kSeparatorColor, c.border.withAlpha(0.5)}});
  set(role::kPrimaryInstructionText, role::kInstructionCard, {{slot::kTextColor, c.text}});
  set(role::kSecondaryInstructionText, role::kInstructionCard, {{slot::kTextColor, c.dimText}});
  set(role::kRemainingTimeLabel, role::kRoutePreviewPanel, {{slot::kTextColor, c.accent}});
  set(role::kRemainingDistanceLabel, role::kRoutePreviewPanel, {{slot::kTextColor, c.dimText}});
  set(role::kArrivalTimeLabel, role::kRoutePreviewPanel, {{slot::kTextColor, c.text}});
  set(role::kLabel, role::kFeedbackSheet, {{slot::kBackgroundColor, c.panel}, {slot::kTextColor, c.text}});
  set(role::kDismissButton, anywhere, {{slot::kBackgroundColor, c.panel}, {slot::kTextColor, c.accent}});
  set(role::kCarPlayCompass, anywhere, {{slot::kBackgroundColor, c.panel}, {slot::kBorderColor, c.border}});

  // Captures the theme by value because the caller's reference may be gone when the task runs. The
  // map view colours therefore land after this function, and the whole applyThemeAppearance call,
  // has returned.
  foundation::MainQueue::main().async([theme, idiom] { applyMapViewAppearance(theme, idiom); });
}

// Writes only map-view slots under the navigation map view role, with no container.
void applyMapViewAppearance(const StyleTheme& theme, ui::UserInterfaceIdiom idiom) {
  const ThemeColors c(theme);
  // Casing and waypoint stroke colours come straight from the theme's casingColor, not from
  // ThemeColors. Selected route annotations invert the palette: accent background with
  // panel-coloured text and caption.
  const std::pair<std::string_view, ui::Color> settings[] = {
      {slot::kManeuverArrowColor, c.accent},
      {slot::kManeuverArrowStrokeColor, c.panel},
      {slot::kRouteCasingColor, theme.casingColor},
      {slot::kAlternativeRouteColor, c.text.withAlpha(0.35)},
      {slot::kAlternativeRouteCasingColor, theme.casingColor.withAlpha(0.45)},
      {slot::kRouteAnnotationColor, c.panel},
      {slot::kSelectedRouteAnnotationColor, c.accent},
      {slot::kRouteAnnotationTextColor, c.text},
      {slot::kSelectedRouteAnnotationTextColor, c.panel},
      {slot::kRouteAnnotationCaptionColor, c.dimText},
      {slot::kSelectedRouteAnnotationCaptionColor, c.panel},
      {slot::kWaypointColor, c.accent},
      {slot::kWaypointStrokeColor, theme.casingColor},
  };
  // Applied in array order, one store write per entry.
  for (const auto& [name, color] : settings) {
    ui::AppearanceStore::shared().set(role::kNavigationMapView, idiom, std::nullopt, name, color);
  }
}

}  // namespace vendrosk
