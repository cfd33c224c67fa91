/*
 * Declares the string keys that the navigation kit's views and stylers share: role names and slot
 * names, each in its own namespace. Each key is an inline constexpr string_view over a literal, so
 * every translation unit sees one constant and the view never dangles. A kit constant whose name
 * matched a platform one would be found first by qualified lookup such as
 * nav::appearance_role::kX, hiding the platform constant.
 */
#pragma once

#include <string_view>

#include "platform/ui/appearance.h"

// The names the navigation kit's views are styled by in the appearance store. The platform's
// roles and generic slots are reachable here too, so kit code and stylers use one namespace.
namespace nav {

namespace appearance_role {
using namespace ui::appearance_role;
// The string, not the C++ name, is what reaches the store. Each value here spells its constant's
// name without the k and with a lower-case first letter, and editing one detaches views from
// styles kept under the old key.
inline constexpr std::string_view kTopInstructionBanner = "topInstructionBanner";
inline constexpr std::string_view kTopBannerContainer = "topBannerContainer";
inline constexpr std::string_view kBottomTripProgressBanner = "bottomTripProgressBanner";
inline constexpr std::string_view kBottomBannerStrip = "bottomBannerStrip";
inline constexpr std::string_view kNextManeuverBanner = "nextManeuverBanner";
inline constexpr std::string_view kRoadNameBadge = "roadNameBadge";
inline constexpr std::string_view kRoadNameLabel = "roadNameLabel";
// Maneuver arrows and lane arrows have separate roles, so a style set on one does not reach the
// other.
inline constexpr std::string_view kManeuverArrow = "maneuverArrow";
inline constexpr std::string_view kLaneArrow = "laneArrow";
inline constexpr std::string_view kSpeedLimitSign = "speedLimitSign";
// Primary, secondary and next instruction text are three distinct keys; styling one leaves the
// other two as they are.
inline constexpr std::string_view kPrimaryInstructionText = "primaryInstructionText";
inline constexpr std::string_view kSecondaryInstructionText = "secondaryInstructionText";
inline constexpr std::string_view kNextInstructionText = "nextInstructionText";
inline constexpr std::string_view kDistanceToManeuverLabel = "distanceToManeuverLabel";
inline constexpr std::string_view kRemainingDistanceLabel = "remainingDistanceLabel";
inline constexpr std::string_view kRemainingTimeLabel = "remainingTimeLabel";
inline constexpr std::string_view kArrivalTimeLabel = "arrivalTimeLabel";
inline constexpr std::string_view kDestinationLabel = "destinationLabel";
// Every button kind has a role of its own, so each can be styled apart from the rest.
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
inline constexpr std::string_view kStepListPullHandle = "stepListPullHandle";
// The end-of-route keys share a prefix that groups them when read, yet each is looked up on its
// own.
inline constexpr std::string_view kEndOfRoutePanel = "endOfRoutePanel";
inline constexpr std::string_view kEndOfRouteCommentField = "endOfRouteCommentField";
inline constexpr std::string_view kEndOfRouteTitle = "endOfRouteTitle";
inline constexpr std::string_view kEndOfRouteCaption = "endOfRouteCaption";
inline constexpr std::string_view kEndOfRouteButton = "endOfRouteButton";
inline constexpr std::string_view kLaneGuidanceStrip = "laneGuidanceStrip";
inline constexpr std::string_view kInstructionCard = "instructionCard";
inline constexpr std::string_view kInstructionCardBody = "instructionCardBody";
inline constexpr std::string_view kRoutePreviewPanel = "routePreviewPanel";
inline constexpr std::string_view kFeedbackSheet = "feedbackSheet";
inline constexpr std::string_view kDismissButton = "dismissButton";
inline constexpr std::string_view kCarPlayCompass = "carPlayCompass";
inline constexpr std::string_view kNavigationMapView = "navigationMapView";
}  // namespace appearance_role

namespace appearance_slot {
using namespace ui::appearance_slot;
// Slot keys follow the same spelling rule as the roles; since they live in their own namespace, a
// slot and a role could carry the same string without clashing in C++.
inline constexpr std::string_view kHighlightedBackgroundColor = "highlightedBackgroundColor";
inline constexpr std::string_view kPrimaryColor = "primaryColor";
inline constexpr std::string_view kSecondaryColor = "secondaryColor";
inline constexpr std::string_view kSignBackgroundColor = "signBackgroundColor";
inline constexpr std::string_view kRegulatoryBorderColor = "regulatoryBorderColor";
inline constexpr std::string_view kValueTextColor = "valueTextColor";
inline constexpr std::string_view kUnitTextColor = "unitTextColor";
// Value and unit each have a colour key and a font key, four keys in all.
inline constexpr std::string_view kValueFont = "valueFont";
inline constexpr std::string_view kUnitFont = "unitFont";
inline constexpr std::string_view kForegroundColor = "foregroundColor";
inline constexpr std::string_view kHighlightColor = "highlightColor";
inline constexpr std::string_view kGradientColors = "gradientColors";
inline constexpr std::string_view kSeparatorColor = "separatorColor";
// Navigation map view.
inline constexpr std::string_view kManeuverArrowColor = "maneuverArrowColor";
// The maneuver arrow's fill and stroke are two slots; the fill key sits under the map view heading
// just above.
inline constexpr std::string_view kManeuverArrowStrokeColor = "maneuverArrowStrokeColor";
// Route casing, the alternative route's colour and the alternative route's casing are three
// separate keys.
inline constexpr std::string_view kRouteCasingColor = "routeCasingColor";
inline constexpr std::string_view kAlternativeRouteColor = "alternativeRouteColor";
inline constexpr std::string_view kAlternativeRouteCasingColor = "alternativeRouteCasingColor";
inline constexpr std::string_view kRouteAnnotationColor = "routeAnnotationColor";
// Annotation colour, text and caption each come as a plain key and a selected key, six in all.
inline constexpr std::string_view kSelectedRouteAnnotationColor = "selectedRouteAnnotationColor";
inline constexpr std::string_view kRouteAnnotationTextColor = "routeAnnotationTextColor";
inline constexpr std::string_view kSelectedRouteAnnotationTextColor = "selectedRouteAnnotationTextColor";
inline constexpr std::string_view kRouteAnnotationCaptionColor = "routeAnnotationCaptionColor";
// The declaration spans two lines but holds one literal, like the rest.
inline constexpr std::string_view kSelectedRouteAnnotationCaptionColor =
    "selectedRouteAnnotationCaptionColor";
// Waypoints have a fill key and a stroke key, like the maneuver arrow.
inline constexpr std::string_view kWaypointColor = "waypointColor";
inline constexpr std::string_view kWaypointStrokeColor = "waypointStrokeColor";
}  // namespace appearance_slot

}  // namespace nav
