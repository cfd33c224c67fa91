#pragma once

// Names under which the navigation views read their appearance (see ui::AppearanceStore).
namespace nav::roles {

inline constexpr const char* topInstructionBanner = "topInstructionBanner";
inline constexpr const char* topBannerContainer = "topBannerContainer";
inline constexpr const char* bottomTripProgressBanner = "bottomTripProgressBanner";
inline constexpr const char* bottomBannerStrip = "bottomBannerStrip";
inline constexpr const char* nextManeuverBanner = "nextManeuverBanner";
inline constexpr const char* roadNameBadge = "roadNameBadge";
inline constexpr const char* roadNameLabel = "roadNameLabel";
inline constexpr const char* maneuverArrow = "maneuverArrow";
inline constexpr const char* laneArrow = "laneArrow";
inline constexpr const char* speedLimitSign = "speedLimitSign";
inline constexpr const char* primaryInstructionText = "primaryInstructionText";
inline constexpr const char* secondaryInstructionText = "secondaryInstructionText";
inline constexpr const char* nextInstructionText = "nextInstructionText";
inline constexpr const char* distanceToManeuverLabel = "distanceToManeuverLabel";
inline constexpr const char* remainingDistanceLabel = "remainingDistanceLabel";
inline constexpr const char* remainingTimeLabel = "remainingTimeLabel";
inline constexpr const char* arrivalTimeLabel = "arrivalTimeLabel";
inline constexpr const char* destinationLabel = "destinationLabel";
inline constexpr const char* floatingMapButton = "floatingMapButton";
inline constexpr const char* resumeButton = "resumeButton";
inline constexpr const char* backButton = "backButton";
inline constexpr const char* cancelButton = "cancelButton";
inline constexpr const char* previewButton = "previewButton";
inline constexpr const char* startButton = "startButton";
inline constexpr const char* navigationRootView = "navigationRootView";
inline constexpr const char* separatorLine = "separatorLine";
inline constexpr const char* statusBanner = "statusBanner";
inline constexpr const char* exitNumberBadge = "exitNumberBadge";
inline constexpr const char* genericRoadShield = "genericRoadShield";
inline constexpr const char* stepListBackground = "stepListBackground";
inline constexpr const char* stepList = "stepList";
inline constexpr const char* stepListCell = "stepListCell";
inline constexpr const char* tableView = "tableView";
inline constexpr const char* stepListPullHandle = "stepListPullHandle";
inline constexpr const char* endOfRoutePanel = "endOfRoutePanel";
inline constexpr const char* endOfRouteCommentField = "endOfRouteCommentField";
inline constexpr const char* endOfRouteTitle = "endOfRouteTitle";
inline constexpr const char* endOfRouteCaption = "endOfRouteCaption";
inline constexpr const char* endOfRouteButton = "endOfRouteButton";
inline constexpr const char* laneGuidanceStrip = "laneGuidanceStrip";
inline constexpr const char* instructionCard = "instructionCard";
inline constexpr const char* instructionCardBody = "instructionCardBody";
inline constexpr const char* routePreviewPanel = "routePreviewPanel";
inline constexpr const char* label = "label";
inline constexpr const char* feedbackSheet = "feedbackSheet";
inline constexpr const char* dismissButton = "dismissButton";
inline constexpr const char* carPlayCompass = "carPlayCompass";
inline constexpr const char* navigationMapView = "navigationMapView";

}  // namespace nav::roles

namespace nav::slots {

inline constexpr const char* backgroundColor = "backgroundColor";
inline constexpr const char* highlightedBackgroundColor = "highlightedBackgroundColor";
inline constexpr const char* borderColor = "borderColor";
inline constexpr const char* borderWidth = "borderWidth";
inline constexpr const char* textColor = "textColor";
inline constexpr const char* font = "font";
inline constexpr const char* primaryColor = "primaryColor";
inline constexpr const char* secondaryColor = "secondaryColor";
inline constexpr const char* signBackgroundColor = "signBackgroundColor";
inline constexpr const char* regulatoryBorderColor = "regulatoryBorderColor";
inline constexpr const char* valueTextColor = "valueTextColor";
inline constexpr const char* unitTextColor = "unitTextColor";
inline constexpr const char* valueFont = "valueFont";
inline constexpr const char* unitFont = "unitFont";
inline constexpr const char* tintColor = "tintColor";
inline constexpr const char* foregroundColor = "foregroundColor";
inline constexpr const char* highlightColor = "highlightColor";
inline constexpr const char* gradientColors = "gradientColors";
inline constexpr const char* separatorColor = "separatorColor";

// The navigation map view's colours.
inline constexpr const char* maneuverArrowColor = "maneuverArrowColor";
inline constexpr const char* maneuverArrowStrokeColor = "maneuverArrowStrokeColor";
inline constexpr const char* routeCasingColor = "routeCasingColor";
inline constexpr const char* alternativeRouteColor = "alternativeRouteColor";
inline constexpr const char* alternativeRouteCasingColor = "alternativeRouteCasingColor";
inline constexpr const char* routeAnnotationColor = "routeAnnotationColor";
inline constexpr const char* selectedRouteAnnotationColor = "selectedRouteAnnotationColor";
inline constexpr const char* routeAnnotationTextColor = "routeAnnotationTextColor";
inline constexpr const char* selectedRouteAnnotationTextColor = "selectedRouteAnnotationTextColor";
inline constexpr const char* routeAnnotationCaptionColor = "routeAnnotationCaptionColor";
inline constexpr const char* selectedRouteAnnotationCaptionColor = "selectedRouteAnnotationCaptionColor";
inline constexpr const char* waypointColor = "waypointColor";
inline constexpr const char* waypointStrokeColor = "waypointStrokeColor";

}  // namespace nav::slots
