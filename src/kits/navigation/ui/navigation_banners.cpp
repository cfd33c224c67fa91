/*
 * Builds, fills and lays out the navigation banners: the top instruction stack, the bottom trip
 * banner, the step list, the arrival panel and the feedback sheet. Each constructor builds its
 * subview tree with addTo, giving every child an appearance made by `child(role)` from its
 * parent's appearance, so roles nest the way the views do. The `update` methods read a
 * RouteProgress and set texts, arrows and hidden flags, and they call setNeedsLayout only when a
 * stacked section changes visibility. Each layoutSubviews sets fixed frames, and in the top banner
 * only visible sections take space. preferredHeight adds up the same height constants, so the
 * container can be sized before layout runs.
 */
#include "kits/navigation/ui/navigation_banners.h"

#include <algorithm>

#include "kits/navigation/localization.h"
#include "kits/navigation/ui/formatting.h"
#include "platform/foundation/date.h"
#include "platform/foundation/locale.h"
#include "platform/foundation/text.h"
#include "platform/render/image.h"

namespace nav {

namespace {

namespace role = nav::appearance_role;

// Section heights shared by preferredHeight and layoutSubviews; changing one constant changes both
// the reported height and the frames.
constexpr double kInstructionHeight = 112;
constexpr double kLaneStripHeight = 44;
constexpr double kNextBannerHeight = 44;
constexpr double kStatusHeight = 34;
constexpr double kTripBannerHeight = 84;

// The step after `progress`'s upcoming one within the leg, if any.
const RouteStep* stepAfterUpcoming(const RouteProgress& progress) {
  const auto& steps = progress.currentLeg().steps;
  // stepIndex is the current step, +1 the upcoming one, +2 the one after. With stepIndex 3 in a
  // five-step leg the index is 5, which is out of range, so this gives nullptr. The search never
  // crosses into the next leg.
  const std::size_t index = progress.stepIndex + 2;
  return index < steps.size() ? &steps[index] : nullptr;
}

}  // namespace

// --- top -------------------------------------------------------------------------------------

TopBannerView::TopBannerView(ui::UserInterfaceIdiom idiom)
    : BannerContainerView(KitAppearance(role::kTopBannerContainer, idiom), Edge::top) {
  const KitAppearance container = kitAppearance();
  instructionBanner_ = addTo<KitPanel>(*this, container.child(role::kTopInstructionBanner));
  // The appearance is read back from the created panel, so the arrow and labels are dressed as
  // children of the instruction banner, not of the container.
  const KitAppearance banner = instructionBanner_->kitAppearance();
  maneuverView_ = addTo<ManeuverView>(*instructionBanner_, banner.child(role::kManeuverArrow));
  primaryLabel_ = addTo<KitLabel>(*instructionBanner_, banner.child(role::kPrimaryInstructionText));
  // Long instructions wrap to a second line, then shrink, before they are cut short.
  primaryLabel_->setNumberOfLines(2);
  primaryLabel_->setAdjustsFontSizeToFitWidth(true);
  primaryLabel_->setMinimumScaleFactor(kMinimumTextScale);
  secondaryLabel_ = addTo<KitLabel>(*instructionBanner_, banner.child(role::kSecondaryInstructionText));
  secondaryLabel_->setAdjustsFontSizeToFitWidth(true);
  secondaryLabel_->setMinimumScaleFactor(kMinimumTextScale);
  distanceLabel_ = addTo<DistanceLabel>(*instructionBanner_, banner.child(role::kDistanceToManeuverLabel));

  // The lane strip, the next banner and the status banner all start hidden. update and setStatus
  // reveal them, and preferredHeight counts them only while visible.
  laneStrip_ = addTo<KitPanel>(*this, container.child(role::kLaneGuidanceStrip));
  laneStrip_->setHidden(true);

  nextBanner_ = addTo<KitPanel>(*this, container.child(role::kNextManeuverBanner));
  nextManeuverView_ =
      addTo<ManeuverView>(*nextBanner_, nextBanner_->kitAppearance().child(role::kManeuverArrow));
  nextLabel_ = addTo<KitLabel>(*nextBanner_, nextBanner_->kitAppearance().child(role::kNextInstructionText));
  nextLabel_->setAdjustsFontSizeToFitWidth(true);
  nextLabel_->setMinimumScaleFactor(kMinimumTextScale);
  nextBanner_->setHidden(true);

  statusBanner_ = addTo<KitPanel>(*this, container.child(role::kStatusBanner));
  statusLabel_ =
      addTo<KitLabel>(*statusBanner_, statusBanner_->kitAppearance().child(role::kNextInstructionText));
  statusLabel_->setTextAlignment(ui::TextAlignment::center);
  statusBanner_->setHidden(true);
}

void TopBannerView::update(const RouteProgress& progress) {
  const RouteStep* upcoming = progress.upcomingStep();
  // On the last step there is no upcoming step, so the current step's manoeuvre and texts are
  // shown instead.
  const RouteStep& shown = upcoming ? *upcoming : progress.currentStep();
  maneuverView_->setManeuver(shown.maneuverType, shown.maneuverDirection);
  primaryLabel_->setText(shown.instruction);
  secondaryLabel_->setText(shown.roadName);
  // The road line is hidden when it is empty or already inside the instruction. For example, "Turn
  // left onto Main St" with road "Main St" shows one line only.
  secondaryLabel_->setHidden(shown.roadName.empty() ||
                             shown.instruction.find(shown.roadName) != std::string::npos);
  distanceLabel_->setDistance(progress.distanceToNextManeuver);
  // Lanes follow only the upcoming step; a null step hides the strip.
  showLanes(upcoming, progress.distanceToNextManeuver);

  const RouteStep* after = upcoming ? stepAfterUpcoming(progress) : nullptr;
  // The following manoeuvre shows only when the upcoming step's own distance is at most 150. A
  // value of 120 shows it; 180 hides it. When hidden, nextLabel keeps its old text.
  const bool soonAfter = after && upcoming->distance <= kNextManeuverDistance;
  if (soonAfter) {
    nextManeuverView_->setManeuver(after->maneuverType, after->maneuverDirection);
    // The instruction goes mid-sentence: "Then turn left onto …", not "Then Turn left".
    const std::string instruction = foundation::withFirstCharacterLowercased(
        after->instruction, foundation::Locale::current().identifier);
    nextLabel_->setText(localizedFormat("nav_banner_then", "Then %@", {instruction}));
  }
  // Equality means the visibility must flip; only then is a relayout requested, since the stack
  // height changes.
  if (nextBanner_->isHidden() == soonAfter) {
    nextBanner_->setHidden(!soonAfter);
    setNeedsLayout();
  }
}

void TopBannerView::showLanes(const RouteStep* step, double distance) {
  // Only the road's own lane markings: a road without them shows no strip at all.
  const bool shown =
      step && step->maneuverType == ManeuverType::turn && !step->lanes.empty() && distance <= kLaneDistance;
  // This compares against the old hidden state, before the setHidden call below changes it.
  if (laneStrip_->isHidden() == shown) setNeedsLayout();
  laneStrip_->setHidden(!shown);
  // Lane views are removed and rebuilt on every call, even when the lanes have not changed, so the
  // strip never holds views from an earlier step.
  for (const auto& lane : lanes_) lane->removeFromSuperview();
  lanes_.clear();
  if (!shown) return;
  const KitAppearance appearance = laneStrip_->kitAppearance().child(role::kLaneArrow);
  // Every lane uses the same lane-arrow appearance, made from the strip's appearance, along with
  // its own Lane value.
  for (const Lane& lane : step->lanes) lanes_.push_back(addTo<LaneView>(*laneStrip_, appearance, lane));
}

void TopBannerView::setStatus(std::optional<std::string> status) {
  // With no status the label is emptied, so the hidden banner holds no stale notice.
  statusLabel_->setText(status.value_or(""));
  if (statusBanner_->isHidden() == status.has_value()) setNeedsLayout();
  statusBanner_->setHidden(!status);
}

void TopBannerView::setTopInset(double inset) {
  topInset_ = inset;
  setNeedsLayout();
}

double TopBannerView::preferredHeight() const {
  // Example: an inset of 47, with lanes shown, next hidden and status shown, gives 47 + 112 + 44 +
  // 34 = 237.
  return topInset_ + kInstructionHeight + (laneStrip_->isHidden() ? 0 : kLaneStripHeight) +
         (nextBanner_->isHidden() ? 0 : kNextBannerHeight) + (statusBanner_->isHidden() ? 0 : kStatusHeight);
}

void TopBannerView::layoutSubviews() {
  const double width = bounds().size.width;
  double y = 0;
  // The instruction banner extends up under the inset so its background fills the safe area; its
  // content frames are shifted down by topInset_.
  instructionBanner_->setFrame({{0, y}, {width, topInset_ + kInstructionHeight}});
  y += topInset_ + kInstructionHeight;
  maneuverView_->setFrame({{12, topInset_ + 10}, {64, 64}});
  distanceLabel_->setFrame({{4, topInset_ + 76}, {80, 28}});
  primaryLabel_->setFrame({{88, topInset_ + 6}, {width - 100, 70}});
  secondaryLabel_->setFrame({{88, topInset_ + 76}, {width - 100, 32}});
  if (!laneStrip_->isHidden()) {
    laneStrip_->setFrame({{0, y}, {width, kLaneStripHeight}});
    const double laneWidth = 40;
    // Lanes are 40 wide and centred. With a width of 375 and 4 lanes, the first starts at (375 -
    // 160) / 2 = 107.5.
    double x = (width - laneWidth * static_cast<double>(lanes_.size())) / 2;
    for (const auto& lane : lanes_) {
      // Each lane is inset by 4 at the top and bottom of the strip.
      lane->setFrame({{x, 4}, {laneWidth, kLaneStripHeight - 8}});
      x += laneWidth;
    }
    y += kLaneStripHeight;
  }
  if (!nextBanner_->isHidden()) {
    nextBanner_->setFrame({{0, y}, {width, kNextBannerHeight}});
    nextManeuverView_->setFrame({{16, 6}, {32, 32}});
    nextLabel_->setFrame({{56, 0}, {width - 68, kNextBannerHeight}});
    y += kNextBannerHeight;
  }
  if (!statusBanner_->isHidden()) {
    statusBanner_->setFrame({{0, y}, {width, kStatusHeight}});
    statusLabel_->setFrame({{12, 0}, {width - 24, kStatusHeight}});
  }
  BannerContainerView::layoutSubviews();
}

// --- bottom ----------------------------------------------------------------------------------

BottomBannerView::BottomBannerView(ui::UserInterfaceIdiom idiom)
    : BannerContainerView(KitAppearance(role::kBottomBannerStrip, idiom), Edge::bottom) {
  const KitAppearance container = kitAppearance();
  tripBanner_ = addTo<KitPanel>(*this, container.child(role::kBottomTripProgressBanner));
  const KitAppearance banner = tripBanner_->kitAppearance();
  pullHandle_ = addTo<PullHandleView>(*tripBanner_, banner.child(role::kStepListPullHandle));
  timeLabel_ = addTo<KitLabel>(*tripBanner_, banner.child(role::kRemainingTimeLabel));
  distanceLabel_ = addTo<KitLabel>(*tripBanner_, banner.child(role::kRemainingDistanceLabel));
  arrivalLabel_ = addTo<KitLabel>(*tripBanner_, banner.child(role::kArrivalTimeLabel));
  arrivalLabel_->setTextAlignment(ui::TextAlignment::right);
  cancelButton_ = addTo<KitButton>(*tripBanner_, banner.child(role::kCancelButton));
  // A 30-point symbol image is used if one is returned; otherwise the button gets the localized
  // "End" title.
  if (auto image = ui::Image::symbol("xmark.circle.fill", 30)) {
    cancelButton_->setImage(image);
  } else {
    cancelButton_->setTitle(localizedText("nav_button_end", "End"));
  }
  separator_ = addTo<KitPanel>(*tripBanner_, banner.child(role::kSeparatorLine));
}

void BottomBannerView::update(const RouteProgress& progress) {
  timeLabel_->setText(formatDuration(progress.durationRemaining));
  distanceLabel_->setText(formatDistance(progress.distanceRemaining));
  // Arrival is now plus durationRemaining, added to seconds since the reference date, then shown
  // as 24-hour HH:mm. At 14:50 with 1500 remaining this gives "15:15".
  const foundation::Date arrival{foundation::Date::now().secondsSinceReferenceDate +
                                 progress.durationRemaining};
  arrivalLabel_->setText(foundation::DateFormatter("HH:mm").string(arrival));
}

void BottomBannerView::setBottomInset(double inset) {
  bottomInset_ = inset;
  setNeedsLayout();
}

double BottomBannerView::preferredHeight() const {
  // The inset is added below the fixed banner. layoutSubviews keeps the trip banner at height 84
  // from y 0, so the inset area holds no subviews.
  return kTripBannerHeight + bottomInset_;
}

void BottomBannerView::layoutSubviews() {
  const double width = bounds().size.width;
  tripBanner_->setFrame({{0, 0}, {width, kTripBannerHeight}});
  // A 40 by 5 grip, centred across the width: with a width of 375 it starts at x 167.5.
  pullHandle_->setFrame({{width / 2 - 20, 6}, {40, 5}});
  cancelButton_->setFrame({{12, 20}, {52, 52}});
  timeLabel_->setFrame({{76, 16}, {width / 2 - 70, 36}});
  distanceLabel_->setFrame({{76, 50}, {width / 2 - 70, 24}});
  // The arrival label fills roughly the right half and is right-aligned by the constructor.
  arrivalLabel_->setFrame({{width / 2 + 10, 30}, {width / 2 - 26, 28}});
  separator_->setFrame({{0, kTripBannerHeight - 1}, {width, 1}});
  BannerContainerView::layoutSubviews();
}

// --- step list -------------------------------------------------------------------------------

StepListCell::StepListCell(const KitAppearance& table, const RouteStep& step)
    : KitPanel(table.child(role::kStepListCell)) {
  // Each cell's appearance comes from the table appearance passed in, so rows are dressed as
  // children of the table.
  const KitAppearance cell = kitAppearance();
  maneuver_ = addTo<ManeuverView>(*this, cell.child(role::kManeuverArrow));
  maneuver_->setManeuver(step.maneuverType, step.maneuverDirection);
  primary_ = addTo<KitLabel>(*this, cell.child(role::kPrimaryInstructionText), step.instruction);
  secondary_ = addTo<KitLabel>(*this, cell.child(role::kSecondaryInstructionText), step.roadName);
  distance_ = addTo<DistanceLabel>(*this, cell.child(role::kDistanceToManeuverLabel));
  distance_->setDistance(step.distance);
  separator_ = addTo<KitPanel>(*this, cell.child(role::kSeparatorLine));
}

void StepListCell::layoutSubviews() {
  const double width = bounds().size.width;
  const double height = bounds().size.height;
  maneuver_->setFrame({{12, 12}, {40, 40}});
  primary_->setFrame({{64, 8}, {width - 150, 26}});
  secondary_->setFrame({{64, 34}, {width - 150, 22}});
  // The distance label takes the right 84 points at the full height of the cell.
  distance_->setFrame({{width - 84, 0}, {76, height}});
  separator_->setFrame({{64, height - 1}, {width - 64, 1}});
  KitPanel::layoutSubviews();
}

// The background's appearance is built from a root role and idiom rather than from the step list's
// appearance, while the table is a child of the step list.
StepListView::StepListView(ui::UserInterfaceIdiom idiom) : KitPanel(KitAppearance(role::kStepList, idiom)) {
  background_ = addTo<KitPanel>(*this, KitAppearance(role::kStepListBackground, idiom));
  table_ = addTo<KitPanel>(*this, kitAppearance().child(role::kTableView));
  // Rows that would fall below the bounds are clipped, since layout stacks them with no scrolling.
  setClipsToBounds(true);
}

void StepListView::update(const RouteProgress& progress) {
  // Rebuilt only when the driver moves on to another step.
  const std::pair<const Route*, std::pair<std::size_t, std::size_t>> from{
      progress.route.get(), {progress.legIndex, progress.stepIndex}};
  // The key is the route pointer plus the leg and step index. A different Route object with the
  // same indices still rebuilds the list. The initial null key means the first update always
  // builds it.
  if (from == shownFrom_) return;
  shownFrom_ = from;
  for (const auto& cell : cells_) cell->removeFromSuperview();
  cells_.clear();
  const auto& legs = progress.route->legs;
  for (std::size_t leg = progress.legIndex; leg < legs.size(); ++leg) {
    // Rows start after the current step in the current leg, then cover all steps of later legs.
    // With legIndex 0, stepIndex 2, five steps in leg 0 and three in leg 1, this makes five rows.
    const std::size_t first = leg == progress.legIndex ? progress.stepIndex + 1 : 0;
    for (std::size_t step = first; step < legs[leg].steps.size(); ++step) {
      cells_.push_back(addTo<StepListCell>(*table_, table_->kitAppearance(), legs[leg].steps[step]));
    }
  }
  setNeedsLayout();
}

void StepListView::layoutSubviews() {
  background_->setFrame(bounds());
  table_->setFrame(bounds());
  double y = 0;
  for (const auto& cell : cells_) {
    // Rows are a fixed 64 high and stacked from the top; those past the bounds are cut off by
    // clipping.
    cell->setFrame({{0, y}, {bounds().size.width, kRowHeight}});
    y += kRowHeight;
  }
  KitPanel::layoutSubviews();
}

// --- end of route ----------------------------------------------------------------------------

EndOfRouteView::EndOfRouteView(ui::UserInterfaceIdiom idiom)
    : KitPanel(KitAppearance(role::kEndOfRoutePanel, idiom)) {
  const KitAppearance panel = kitAppearance();
  destination_ = addTo<KitLabel>(*this, panel.child(role::kDestinationLabel));
  title_ = addTo<KitLabel>(*this, panel.child(role::kEndOfRouteTitle),
                           localizedText("nav_end_of_route_title", "You have arrived"));
  caption_ = addTo<KitLabel>(*this, panel.child(role::kEndOfRouteCaption),
                             localizedText("nav_end_of_route_caption", "How was this trip?"));
  comment_ = addTo<KitPanel>(*this, panel.child(role::kEndOfRouteCommentField));
  comment_->layer().setCornerRadius(8);
  // The field's placeholder is the field's own text, in its colour.
  commentText_ = addTo<ui::Label>(*comment_, localizedText("nav_end_of_route_comment", "Add a comment"));
  commentText_->setFont(
      comment_->kitAppearance().font(nav::appearance_slot::kFont).value_or(ui::Font::system(15)));
  commentText_->setTextColor(comment_->textColor().value_or(ui::Color::black()));
  done_ =
      addTo<KitButton>(*this, panel.child(role::kEndOfRouteButton), localizedText("nav_button_done", "Done"));
}

void EndOfRouteView::setDestination(const std::string& name) {
  destination_->setText(name);
}

void EndOfRouteView::layoutSubviews() {
  const double width = bounds().size.width;
  title_->setFrame({{20, 16}, {width - 40, 28}});
  destination_->setFrame({{20, 48}, {width - 40, 34}});
  caption_->setFrame({{20, 88}, {width - 40, 22}});
  comment_->setFrame({{20, 116}, {width - 40, 56}});
  // The placeholder sits 10 in from the field's left edge and fills its 56-point height.
  commentText_->setFrame({{10, 0}, {width - 60, 56}});
  done_->setFrame({{20, 184}, {width - 40, 44}});
  KitPanel::layoutSubviews();
}

// --- feedback --------------------------------------------------------------------------------

FeedbackSheetView::FeedbackSheetView(ui::UserInterfaceIdiom idiom) {
  setDebugName(std::string(role::kFeedbackSheet));
  // This view is not KitStyled; the sheet appearance is built locally and used only to dress its
  // children.
  const KitAppearance sheet(role::kFeedbackSheet, idiom);
  prompt_ = addTo<KitLabel>(*this, sheet.child(role::kLabel),
                            localizedText("nav_feedback_prompt", "Report a problem with this route"));
  prompt_->setTextAlignment(ui::TextAlignment::center);
  // The sheet's background copies the prompt's background, so this must run after the prompt is
  // created.
  setBackgroundColor(prompt_->backgroundColor());
  dismiss_ = addTo<KitButton>(*this, sheet.child(role::kDismissButton),
                              localizedText("nav_button_dismiss", "Dismiss"));
}

void FeedbackSheetView::layoutSubviews() {
  const double width = bounds().size.width;
  prompt_->setFrame({{16, 16}, {width - 32, 44}});
  dismiss_->setFrame({{16, 72}, {width - 32, 44}});
  // Calls plain ui::View layout, since this class has no kit base.
  ui::View::layoutSubviews();
}

}  // namespace nav
