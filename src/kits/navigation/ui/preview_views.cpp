/*
 * Builds three car-screen views from kit appearances: a route preview panel, a manoeuvre card and
 * a compass badge. Each constructor creates its subviews from child roles of one appearance, and
 * the setters fill their texts from route data. Each layoutSubviews places the subviews at fixed
 * offsets inside the current bounds and then calls the base layout. Positions are worked out from
 * the bounds on every layout pass, so setters and layout can be called in either order.
 */
#include "kits/navigation/ui/preview_views.h"

#include "kits/navigation/localization.h"
#include "kits/navigation/ui/formatting.h"
#include "platform/foundation/date.h"
#include "platform/location/angles.h"

namespace nav {

namespace {

namespace role = nav::appearance_role;

}  // namespace

RoutePreviewPanelView::RoutePreviewPanelView(ui::UserInterfaceIdiom idiom) {
  setDebugName(std::string(role::kRoutePreviewPanel));
  const KitAppearance panel(role::kRoutePreviewPanel, idiom);
  time_ = addTo<KitLabel>(*this, panel.child(role::kRemainingTimeLabel));
  distance_ = addTo<KitLabel>(*this, panel.child(role::kRemainingDistanceLabel));
  arrival_ = addTo<KitLabel>(*this, panel.child(role::kArrivalTimeLabel));
  start_ = addTo<KitButton>(*this, panel.child(role::kStartButton), localizedText("nav_button_go", "Go"));
  back_ = addTo<KitButton>(*this, panel.child(role::kBackButton), localizedText("nav_button_back", "Back"));
  preview_ = addTo<KitButton>(*this, panel.child(role::kPreviewButton),
                              localizedText("nav_button_preview", "Preview"));
}

void RoutePreviewPanelView::setRoute(const Route& route) {
  time_->setText(formatDuration(route.expectedTravelTime));
  distance_->setText(formatDistance(route.distance));
  // Arrival is now plus the expected travel time, in seconds since the reference date: 1800
  // seconds at 14:10 gives 14:40. Only hour and minute are shown, so an arrival on the next day
  // shows no date.
  const foundation::Date arrival{foundation::Date::now().secondsSinceReferenceDate +
                                 route.expectedTravelTime};
  arrival_->setText(foundation::DateFormatter("HH:mm").string(arrival));
}

void RoutePreviewPanelView::layoutSubviews() {
  const double width = bounds().size.width;
  // Labels keep a 16-point margin on each side, and the second row splits the remaining width into
  // two equal halves.
  time_->setFrame({{16, 12}, {width - 32, 34}});
  distance_->setFrame({{16, 48}, {(width - 32) / 2, 24}});
  arrival_->setFrame({{16 + (width - 32) / 2, 48}, {(width - 32) / 2, 24}});
  // Three buttons share the width left after two 16-point outer margins and two 8-point gaps
  // (16+16+8+8 = 48). With width 348, each button is 100 wide and they sit at x 16, 124 and 232,
  // leaving 16 on the right.
  const double buttonWidth = (width - 48) / 3;
  back_->setFrame({{16, 84}, {buttonWidth, 40}});
  preview_->setFrame({{24 + buttonWidth, 84}, {buttonWidth, 40}});
  start_->setFrame({{32 + 2 * buttonWidth, 84}, {buttonWidth, 40}});
  ui::View::layoutSubviews();
}

InstructionCardView::InstructionCardView(ui::UserInterfaceIdiom idiom) {
  setDebugName(std::string(role::kInstructionCard));
  const KitAppearance card(role::kInstructionCard, idiom);
  body_ = addTo<KitPanel>(*this, card.child(role::kInstructionCardBody));
  maneuver_ = addTo<ManeuverView>(*this, card.child(role::kManeuverArrow));
  primary_ = addTo<KitLabel>(*this, card.child(role::kPrimaryInstructionText));
  secondary_ = addTo<KitLabel>(*this, card.child(role::kSecondaryInstructionText));
  exit_ = addTo<RoadShieldView>(*this, card.child(role::kExitNumberBadge));
  shield_ = addTo<RoadShieldView>(*this, card.child(role::kGenericRoadShield));
  exit_->setHidden(true);
  shield_->setHidden(true);
  // The card body decides the colour of the line between cards.
  separator_ = addTo<ui::View>(*this);
  // The colour is read once here, so a later change to the body's separator colour does not reach
  // this line.
  separator_->setBackgroundColor(body_->separatorColor());
}

void InstructionCardView::setStep(const RouteStep& step, double distance) {
  maneuver_->setManeuver(step.maneuverType, step.maneuverDirection);
  primary_->setText(step.instruction);
  // The distance stands alone when the step has no road name; otherwise " · " and the road name
  // follow it.
  secondary_->setText(formatDistance(distance) + (step.roadName.empty() ? "" : " · " + step.roadName));
}

void InstructionCardView::setHighlighted(bool highlighted) {
  // When highlighting is asked for but the body has no highlighted colour, this falls back to the
  // appearance's background slot, the same colour as an unhighlighted card.
  body_->setBackgroundColor(highlighted && body_->highlightedBackgroundColor()
                                ? body_->highlightedBackgroundColor()
                                : body_->kitAppearance().color(nav::appearance_slot::kBackgroundColor));
}

void InstructionCardView::layoutSubviews() {
  const double width = bounds().size.width;
  const double height = bounds().size.height;
  body_->setFrame(bounds());
  maneuver_->setFrame({{8, 8}, {48, 48}});
  primary_->setFrame({{64, 8}, {width - 72, 28}});
  secondary_->setFrame({{64, 38}, {width - 72, 22}});
  exit_->setFrame({{8, 60}, {40, 20}});
  shield_->setFrame({{52, 60}, {40, 20}});
  // The separator is a 1-point strip on the card's bottom edge. It was added after the body, so it
  // is drawn over it.
  separator_->setFrame({{0, height - 1}, {width, 1}});
  ui::View::layoutSubviews();
}

CarPlayCompassView::CarPlayCompassView(ui::UserInterfaceIdiom idiom)
    : KitPanel(KitAppearance(role::kCarPlayCompass, idiom)) {
  heading_ = std::make_shared<ui::Label>("N");
  heading_->setTextAlignment(ui::TextAlignment::center);
  heading_->setFont(ui::Font::system(13, ui::FontWeight::bold));
  // The text takes the border colour only when the appearance defines one; otherwise the label
  // keeps its own colour.
  if (auto border = kitAppearance().color(nav::appearance_slot::kBorderColor))
    heading_->setTextColor(*border);
  addSubview(heading_);
  layer().setCornerRadius(6);
  // A border width already set on the layer is kept; a width of 1 is applied only when it is 0.
  if (layer().borderWidth() == 0) layer().setBorderWidth(1);
}

void CarPlayCompassView::setBearing(double degrees) {
  // Degrees become a compass point and then its abbreviation; until the first call the label shows
  // "N".
  heading_->setText(std::string(location::abbreviation(location::compassPoint(degrees))));
}

void CarPlayCompassView::layoutSubviews() {
  heading_->setFrame(bounds());
  KitPanel::layoutSubviews();
}

}  // namespace nav
