#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/render/font.h"
#include "platform/graphics/color.h"
#include "platform/ui/device.h"

namespace ui {

// A value an appearance slot can hold.
using AppearanceValue = std::variant<Color, double, Font, std::vector<Color>>;

// Which views a setting applies to: a view role, for one idiom, optionally only inside a
// container role.
struct AppearanceKey {
  std::string role;
  UserInterfaceIdiom idiom = UserInterfaceIdiom::phone;
  std::optional<std::string> container;
  friend bool operator==(const AppearanceKey&, const AppearanceKey&) = default;
};

// Process-wide appearance settings. Later settings of a slot replace earlier ones; views read
// the store when they are created, so settings made afterwards reach only new views.
class AppearanceStore {
 public:
  static AppearanceStore& shared();

  void set(const AppearanceKey& key, std::string_view slot, AppearanceValue value);
  void set(std::string_view role, UserInterfaceIdiom idiom, std::optional<std::string_view> container,
           std::string_view slot, AppearanceValue value);

  // The value set for exactly that key and slot.
  std::optional<AppearanceValue> get(std::string_view role, UserInterfaceIdiom idiom,
                                     std::optional<std::string_view> container, std::string_view slot) const;
  template <typename T>
  std::optional<T> get(std::string_view role, UserInterfaceIdiom idiom, std::optional<std::string_view> container,
                       std::string_view slot) const {
    auto v = get(role, idiom, container, slot);
    if (v && std::holds_alternative<T>(*v)) return std::get<T>(*v);
    return std::nullopt;
  }
  // What a view of `role` created inside `containers` (innermost first) gets: the setting of
  // the innermost matching container, else the role's own.
  std::optional<AppearanceValue> resolve(std::string_view role, UserInterfaceIdiom idiom,
                                         const std::vector<std::string>& containers, std::string_view slot) const;

  // Slots of one key with their current values, in the order they were first set.
  std::vector<std::pair<std::string, AppearanceValue>> properties(const AppearanceKey& key) const;

  // Every write, in order (a slot written twice appears twice).
  struct Write {
    AppearanceKey key;
    std::string slot;
    AppearanceValue value;
  };
  const std::vector<Write>& writes() const { return writes_; }
  std::size_t writeCount() const { return writes_.size(); }
  void reset();

 private:
  struct Entry {
    AppearanceKey key;
    std::vector<std::pair<std::string, AppearanceValue>> slots;
  };
  const Entry* find(std::string_view role, UserInterfaceIdiom idiom, std::optional<std::string_view> container) const;
  std::vector<Entry> entries_;
  std::vector<Write> writes_;
};

class View;

// What a platform view created for `role` inside `containers` (innermost first) takes from the
// store: background, tint, border colour and width of any view; text colour and font of labels,
// text fields and button titles. Slots without a setting leave the view as it is.
void applyAppearance(View& view, std::string_view role, UserInterfaceIdiom idiom,
                     const std::vector<std::string>& containers = {});

// Roles of the views that read appearance settings (the navigation kit's views and two
// platform views) and the containers they are set for.
namespace appearance_role {
inline constexpr std::string_view kTopInstructionBanner = "topInstructionBanner";
inline constexpr std::string_view kTopBannerContainer = "topBannerContainer";
inline constexpr std::string_view kBottomTripProgressBanner = "bottomTripProgressBanner";
inline constexpr std::string_view kBottomBannerStrip = "bottomBannerStrip";
inline constexpr std::string_view kNextManeuverBanner = "nextManeuverBanner";
inline constexpr std::string_view kRoadNameBadge = "roadNameBadge";
inline constexpr std::string_view kRoadNameLabel = "roadNameLabel";
inline constexpr std::string_view kManeuverArrow = "maneuverArrow";
inline constexpr std::string_view kLaneArrow = "laneArrow";
inline constexpr std::string_view kSpeedLimitSign = "speedLimitSign";
inline constexpr std::string_view kPrimaryInstructionText = "primaryInstructionText";
inline constexpr std::string_view kSecondaryInstructionText = "secondaryInstructionText";
inline constexpr std::string_view kNextInstructionText = "nextInstructionText";
inline constexpr std::string_view kDistanceToManeuverLabel = "distanceToManeuverLabel";
inline constexpr std::string_view kRemainingDistanceLabel = "remainingDistanceLabel";
inline constexpr std::string_view kRemainingTimeLabel = "remainingTimeLabel";
inline constexpr std::string_view kArrivalTimeLabel = "arrivalTimeLabel";
inline constexpr std::string_view kDestinationLabel = "destinationLabel";
inline constexpr std::string_view kFloatingMapButton = "floatingMapButton";
inline constexpr std::string_view kResumeButton = "resumeButton";
inline constexpr std::string_view kBackButton = "backButton";
inline constexpr std::string_view kCancelButton = "cancelButton";
inline constexpr std::string_view kPreviewButton = "previewButton";
inline constexpr std::string_view kStartButton = "startButton";
inline constexpr std::string_view kNavigationRootView = "navigationRootView";
inline constexpr std::string_view kSeparatorLine = "separatorLine";
inline constexpr std::string_view kStatusBanner = "statusBanner";
inline constexpr std::string_view kExitNumberBadge = "exitNumberBadge";
inline constexpr std::string_view kGenericRoadShield = "genericRoadShield";
inline constexpr std::string_view kStepListBackground = "stepListBackground";
inline constexpr std::string_view kStepList = "stepList";
inline constexpr std::string_view kStepListCell = "stepListCell";
inline constexpr std::string_view kTableView = "tableView";  // the platform table view
inline constexpr std::string_view kStepListPullHandle = "stepListPullHandle";
inline constexpr std::string_view kEndOfRoutePanel = "endOfRoutePanel";
inline constexpr std::string_view kEndOfRouteCommentField = "endOfRouteCommentField";
inline constexpr std::string_view kEndOfRouteTitle = "endOfRouteTitle";
inline constexpr std::string_view kEndOfRouteCaption = "endOfRouteCaption";
inline constexpr std::string_view kEndOfRouteButton = "endOfRouteButton";
inline constexpr std::string_view kLaneGuidanceStrip = "laneGuidanceStrip";
inline constexpr std::string_view kInstructionCard = "instructionCard";
inline constexpr std::string_view kInstructionCardBody = "instructionCardBody";
inline constexpr std::string_view kRoutePreviewPanel = "routePreviewPanel";
inline constexpr std::string_view kLabel = "label";  // the platform label
inline constexpr std::string_view kFeedbackSheet = "feedbackSheet";
inline constexpr std::string_view kDismissButton = "dismissButton";
inline constexpr std::string_view kCarPlayCompass = "carPlayCompass";
inline constexpr std::string_view kNavigationMapView = "navigationMapView";
}  // namespace appearance_role

namespace appearance_slot {
inline constexpr std::string_view kBackgroundColor = "backgroundColor";
inline constexpr std::string_view kHighlightedBackgroundColor = "highlightedBackgroundColor";
inline constexpr std::string_view kBorderColor = "borderColor";
inline constexpr std::string_view kBorderWidth = "borderWidth";
inline constexpr std::string_view kTextColor = "textColor";
inline constexpr std::string_view kFont = "font";
inline constexpr std::string_view kPrimaryColor = "primaryColor";
inline constexpr std::string_view kSecondaryColor = "secondaryColor";
inline constexpr std::string_view kSignBackgroundColor = "signBackgroundColor";
inline constexpr std::string_view kRegulatoryBorderColor = "regulatoryBorderColor";
inline constexpr std::string_view kValueTextColor = "valueTextColor";
inline constexpr std::string_view kUnitTextColor = "unitTextColor";
inline constexpr std::string_view kValueFont = "valueFont";
inline constexpr std::string_view kUnitFont = "unitFont";
inline constexpr std::string_view kTintColor = "tintColor";
inline constexpr std::string_view kForegroundColor = "foregroundColor";
inline constexpr std::string_view kHighlightColor = "highlightColor";
inline constexpr std::string_view kGradientColors = "gradientColors";
inline constexpr std::string_view kSeparatorColor = "separatorColor";
// Navigation map view.
inline constexpr std::string_view kManeuverArrowColor = "maneuverArrowColor";
inline constexpr std::string_view kManeuverArrowStrokeColor = "maneuverArrowStrokeColor";
inline constexpr std::string_view kRouteCasingColor = "routeCasingColor";
inline constexpr std::string_view kAlternativeRouteColor = "alternativeRouteColor";
inline constexpr std::string_view kAlternativeRouteCasingColor = "alternativeRouteCasingColor";
inline constexpr std::string_view kRouteAnnotationColor = "routeAnnotationColor";
inline constexpr std::string_view kSelectedRouteAnnotationColor = "selectedRouteAnnotationColor";
inline constexpr std::string_view kRouteAnnotationTextColor = "routeAnnotationTextColor";
inline constexpr std::string_view kSelectedRouteAnnotationTextColor = "selectedRouteAnnotationTextColor";
inline constexpr std::string_view kRouteAnnotationCaptionColor = "routeAnnotationCaptionColor";
inline constexpr std::string_view kSelectedRouteAnnotationCaptionColor = "selectedRouteAnnotationCaptionColor";
inline constexpr std::string_view kWaypointColor = "waypointColor";
inline constexpr std::string_view kWaypointStrokeColor = "waypointStrokeColor";
}  // namespace appearance_slot

}  // namespace ui
