/*
 * Defines the kit's default look as a table of rows, each a role, an optional container, a slot
 * and a value, and resolves a view's settings against it. writeKitAppearance copies every row into
 * the shared appearance store for the phone, pad and CarPlay idioms. A KitAppearance lookup asks
 * that store first. It then falls back to the table, trying the view's containers innermost first
 * and finally the row without a container. child() builds the container chain, so a nested view
 * sees its parents' roles only when it is made through child().
 */
#include "kits/navigation/ui/kit_appearance.h"

#include <utility>

#include "kits/navigation/ui/kit_colors.h"

namespace nav {

namespace {

namespace role = nav::appearance_role;
namespace slot = nav::appearance_slot;
using ui::Color;
using ui::Font;
using ui::FontWeight;

// The palette shared by the table below; the blue and red accents come from kit_colors.h.
constexpr Color kSlate = Color::rgba(0.15, 0.18, 0.23);
constexpr Color kDeepSlate = Color::rgba(0.11, 0.13, 0.17);
constexpr Color kInk = Color::rgba(0.1, 0.1, 0.12);
constexpr Color kGrey = Color::rgba(0.45, 0.47, 0.5);
constexpr Color kHairline = Color::rgba(0.85, 0.86, 0.88);
constexpr Color kGreen = Color::rgba(0.1, 0.6, 0.3);
constexpr Color kWhite = Color::white();

// A row with a container applies only to a view nested inside a view of that role. The same role
// and slot may appear once without a container and again for each container. For example, primary
// instruction text is 18 pt medium ink in general, but 28 pt semibold white inside the top
// instruction banner.
std::vector<KitAppearanceSetting> makeSettings() {
  // An empty container: the row applies wherever the role appears.
  const std::optional<std::string_view> none;
  const std::optional<std::string_view> topBanner = role::kTopInstructionBanner;
  const std::optional<std::string_view> nextBanner = role::kNextManeuverBanner;
  const std::optional<std::string_view> stepList = role::kStepList;
  // The values have several types: colours, fonts, plain numbers for border widths and a colour
  // list for the pull handle gradient. Readers pick the type with as<T>.
  return {
      {role::kTopInstructionBanner, none, slot::kBackgroundColor, kSlate},
      {role::kTopBannerContainer, none, slot::kBackgroundColor, kSlate},
      {role::kBottomTripProgressBanner, none, slot::kBackgroundColor, kWhite},
      {role::kBottomBannerStrip, none, slot::kBackgroundColor, kWhite},
      {role::kNextManeuverBanner, none, slot::kBackgroundColor, kDeepSlate},
      {role::kRoadNameBadge, none, slot::kBackgroundColor, kDeepSlate},
      {role::kRoadNameBadge, none, slot::kBorderColor, kWhite},
      {role::kRoadNameBadge, none, slot::kBorderWidth, 1.0},
      {role::kRoadNameLabel, none, slot::kTextColor, kWhite},
      {role::kRoadNameLabel, none, slot::kFont, Font::system(18, FontWeight::medium)},
      {role::kManeuverArrow, none, slot::kPrimaryColor, kWhite},
      {role::kManeuverArrow, none, slot::kSecondaryColor, kWhite.withAlpha(0.5)},
      {role::kManeuverArrow, stepList, slot::kPrimaryColor, kInk},
      {role::kManeuverArrow, stepList, slot::kSecondaryColor, kGrey},
      {role::kLaneArrow, none, slot::kPrimaryColor, kWhite},
      {role::kLaneArrow, none, slot::kSecondaryColor, kWhite.withAlpha(0.4)},
      {role::kSpeedLimitSign, none, slot::kSignBackgroundColor, kWhite},
      {role::kSpeedLimitSign, none, slot::kTextColor, kInk},
      {role::kSpeedLimitSign, none, slot::kRegulatoryBorderColor, kKitRed},
      {role::kPrimaryInstructionText, topBanner, slot::kTextColor, kWhite},
      {role::kPrimaryInstructionText, topBanner, slot::kFont, Font::system(28, FontWeight::semibold)},
      {role::kSecondaryInstructionText, topBanner, slot::kTextColor, kWhite.withAlpha(0.7)},
      {role::kSecondaryInstructionText, topBanner, slot::kFont, Font::system(22, FontWeight::medium)},
      {role::kPrimaryInstructionText, none, slot::kTextColor, kInk},
      {role::kPrimaryInstructionText, none, slot::kFont, Font::system(18, FontWeight::medium)},
      {role::kSecondaryInstructionText, none, slot::kTextColor, kGrey},
      {role::kSecondaryInstructionText, none, slot::kFont, Font::system(15)},
      {role::kNextInstructionText, none, slot::kTextColor, kWhite},
      {role::kNextInstructionText, none, slot::kFont, Font::system(18, FontWeight::medium)},
      {role::kNextInstructionText, nextBanner, slot::kFont, Font::system(15, FontWeight::medium)},
      {role::kDistanceToManeuverLabel, none, slot::kValueTextColor, kInk},
      {role::kDistanceToManeuverLabel, none, slot::kUnitTextColor, kGrey},
      {role::kDistanceToManeuverLabel, none, slot::kValueFont, Font::system(18, FontWeight::semibold)},
      {role::kDistanceToManeuverLabel, none, slot::kUnitFont, Font::system(13)},
      {role::kDistanceToManeuverLabel, topBanner, slot::kValueTextColor, kWhite},
      {role::kDistanceToManeuverLabel, topBanner, slot::kUnitTextColor, kWhite.withAlpha(0.7)},
      {role::kDistanceToManeuverLabel, topBanner, slot::kValueFont, Font::system(22, FontWeight::semibold)},
      {role::kDistanceToManeuverLabel, topBanner, slot::kUnitFont, Font::system(14)},
      {role::kRemainingDistanceLabel, none, slot::kTextColor, kGrey},
      {role::kRemainingDistanceLabel, none, slot::kFont, Font::system(18)},
      {role::kRemainingTimeLabel, none, slot::kTextColor, kGreen},
      {role::kRemainingTimeLabel, none, slot::kFont, Font::system(28, FontWeight::semibold)},
      {role::kArrivalTimeLabel, none, slot::kTextColor, kInk},
      {role::kArrivalTimeLabel, none, slot::kFont, Font::system(18)},
      {role::kDestinationLabel, none, slot::kTextColor, kInk},
      {role::kDestinationLabel, none, slot::kFont, Font::system(25, FontWeight::semibold)},
      {role::kFloatingMapButton, none, slot::kBackgroundColor, kWhite},
      {role::kFloatingMapButton, none, slot::kTintColor, kKitBlue},
      {role::kFloatingMapButton, none, slot::kBorderColor, kHairline},
      {role::kFloatingMapButton, none, slot::kBorderWidth, 1.0},
      {role::kResumeButton, none, slot::kBackgroundColor, kWhite},
      {role::kResumeButton, none, slot::kTintColor, kKitBlue},
      {role::kResumeButton, none, slot::kBorderColor, kHairline},
      {role::kBackButton, none, slot::kBackgroundColor, kWhite},
      {role::kBackButton, none, slot::kBorderColor, kHairline},
      {role::kBackButton, none, slot::kTintColor, kKitBlue},
      {role::kCancelButton, none, slot::kTintColor, kKitRed},
      {role::kPreviewButton, none, slot::kTintColor, kKitBlue},
      {role::kStartButton, none, slot::kTintColor, kKitBlue},
      {role::kNavigationRootView, none, slot::kBackgroundColor, Color::black()},
      {role::kSeparatorLine, none, slot::kBackgroundColor, kHairline},
      {role::kStatusBanner, none, slot::kBackgroundColor, kDeepSlate},
      {role::kExitNumberBadge, none, slot::kForegroundColor, kInk},
      {role::kExitNumberBadge, none, slot::kBorderColor, kInk},
      {role::kExitNumberBadge, none, slot::kHighlightColor, kKitBlue},
      {role::kGenericRoadShield, none, slot::kForegroundColor, kInk},
      {role::kGenericRoadShield, none, slot::kBorderColor, kInk},
      {role::kGenericRoadShield, none, slot::kHighlightColor, kKitBlue},
      {role::kStepListBackground, none, slot::kBackgroundColor, kWhite},
      {role::kStepList, none, slot::kBackgroundColor, kWhite},
      {role::kStepListCell, none, slot::kBackgroundColor, kWhite},
      {role::kTableView, stepList, slot::kBackgroundColor, kWhite},
      {role::kStepListPullHandle, none, slot::kGradientColors,
       std::vector<Color>{kHairline, kGrey, kHairline}},
      {role::kEndOfRoutePanel, none, slot::kBackgroundColor, kWhite},
      {role::kEndOfRouteCommentField, none, slot::kBackgroundColor, kHairline},
      {role::kEndOfRouteCommentField, none, slot::kTextColor, kInk},
      {role::kEndOfRouteCommentField, none, slot::kTintColor, kKitBlue},
      {role::kEndOfRouteTitle, none, slot::kTextColor, kInk},
      {role::kEndOfRouteCaption, none, slot::kTextColor, kGrey},
      {role::kEndOfRouteButton, none, slot::kTextColor, kKitBlue},
      {role::kLaneGuidanceStrip, none, slot::kBackgroundColor, kDeepSlate},
      {role::kInstructionCardBody, role::kInstructionCard, slot::kBackgroundColor, kSlate},
      {role::kInstructionCardBody, role::kInstructionCard, slot::kHighlightedBackgroundColor, kKitBlue},
      {role::kInstructionCardBody, role::kInstructionCard, slot::kSeparatorColor, kHairline},
      {role::kPrimaryInstructionText, role::kInstructionCard, slot::kTextColor, kWhite},
      {role::kSecondaryInstructionText, role::kInstructionCard, slot::kTextColor, kWhite.withAlpha(0.7)},
      {role::kLabel, role::kFeedbackSheet, slot::kBackgroundColor, kWhite},
      {role::kLabel, role::kFeedbackSheet, slot::kTextColor, kInk},
      {role::kDismissButton, none, slot::kBackgroundColor, kWhite},
      {role::kDismissButton, none, slot::kTextColor, kKitBlue},
      {role::kCarPlayCompass, none, slot::kBackgroundColor, kDeepSlate},
      {role::kCarPlayCompass, none, slot::kBorderColor, kWhite},
  };
}

// A linear scan that returns the first row whose role, container and slot all match exactly. A row
// without a container matches only a nullopt query, never a named container.
std::optional<ui::AppearanceValue> kitDefault(std::string_view role,
                                              const std::optional<std::string_view>& container,
                                              std::string_view slot) {
  for (const auto& setting : kitAppearanceSettings()) {
    if (setting.role == role && setting.container == container && setting.slot == slot) return setting.value;
  }
  return std::nullopt;
}

template <typename T>
std::optional<T> as(const std::optional<ui::AppearanceValue>& value) {
  // A value of another type counts as unset, so asking color() of a border width slot gives
  // nullopt rather than a conversion.
  if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
  return std::nullopt;
}

}  // namespace

const std::vector<KitAppearanceSetting>& kitAppearanceSettings() {
  // Built once on first use; later calls return the same vector.
  static const std::vector<KitAppearanceSetting> settings = makeSettings();
  return settings;
}

void writeKitAppearance() {
  // Writes every row for each of the three idioms. The row's container is passed along, so the
  // store keeps contained and uncontained values apart.
  auto& store = ui::AppearanceStore::shared();
  for (const auto idiom :
       {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad, ui::UserInterfaceIdiom::carPlay}) {
    for (const auto& setting : kitAppearanceSettings()) {
      store.set(setting.role, idiom, setting.container, setting.slot, setting.value);
    }
  }
}

// The containers are kept in the order given, which value() treats as innermost first.
KitAppearance::KitAppearance(std::string_view role, ui::UserInterfaceIdiom idiom,
                             std::vector<std::string> containers)
    : role_(role), idiom_(idiom), containers_(std::move(containers)) {}

// The child's containers are this view's role followed by this view's own containers, so the list
// runs innermost first. A label made from a top-banner panel gets [top banner]; one made a level
// deeper gets [middle role, top banner]. The idiom is inherited unchanged.
KitAppearance KitAppearance::child(std::string_view role) const {
  std::vector<std::string> containers{role_};
  containers.insert(containers.end(), containers_.begin(), containers_.end());
  return KitAppearance(role, idiom_, std::move(containers));
}

std::optional<ui::AppearanceValue> KitAppearance::value(std::string_view slot) const {
  // Anything the store resolves for this role, idiom and container chain wins over the kit table.
  if (auto set = ui::AppearanceStore::shared().resolve(role_, idiom_, containers_, slot)) return set;
  // The fallback runs innermost first. For primary instruction text inside the top instruction
  // banner, the 28 pt semibold font is found before the 18 pt uncontained row is reached.
  for (const auto& container : containers_) {
    if (auto fallback = kitDefault(role_, container, slot)) return fallback;
  }
  // The uncontained row is the last resort; the result is nullopt when the table has no row for
  // this role and slot either.
  return kitDefault(role_, std::nullopt, slot);
}

// Typed accessors over value(); each returns nullopt when the slot is unset or holds a different
// type.
std::optional<ui::Color> KitAppearance::color(std::string_view slot) const {
  return as<ui::Color>(value(slot));
}
std::optional<double> KitAppearance::number(std::string_view slot) const {
  return as<double>(value(slot));
}
std::optional<ui::Font> KitAppearance::font(std::string_view slot) const {
  return as<ui::Font>(value(slot));
}
std::optional<std::vector<ui::Color>> KitAppearance::colors(std::string_view slot) const {
  return as<std::vector<ui::Color>>(value(slot));
}

}  // namespace nav
