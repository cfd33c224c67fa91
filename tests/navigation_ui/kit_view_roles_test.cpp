/*
 * Checks that every view role the app styles through the shared appearance store exists somewhere
 * in the kit's screens and shows the value set for it. It also checks that settings reach only
 * views created after them. roleTable lists each role with an optional container and its settings.
 * TableStyle writes a value from valueFor for each of them on the phone idiom, after the kit's own
 * day look. The first test presents a full navigation screen and builds three standalone views,
 * then walks every view tree. For each styled view it compares what observed reads off the view
 * with what the store resolves for that view's role, idiom and containers, and marks the row
 * covered when they match.
 */
#include <gtest/gtest.h>

#include <functional>

#include "kits/navigation/simulated_drive_source.h"
#include "kits/navigation/ui/appearance_roles.h"
#include "kits/navigation/ui/navigation_view_controller.h"
#include "kits/navigation/ui/preview_views.h"
#include "navigation_ui_fixture.h"
#include "platform/ui/window.h"

namespace {

namespace role = nav::appearance_role;
namespace slot = nav::appearance_slot;
using ui::AppearanceValue;

// Every view role the app dresses, with the container it is dressed in and its settings.
struct Row {
  std::string_view role;
  // Empty means the row is written for the role with no container. Otherwise it is written for the
  // role inside that container role, and the coverage message prints "(anywhere)" for the empty
  // case.
  std::optional<std::string_view> container;
  // Each listed setting gets its own value from valueFor, keyed by the row's index and the
  // setting's index here.
  std::vector<std::string_view> slots;
};

// Built on first call and then shared. A role may appear in several rows with different
// containers; the maneuver arrow, for one, has rows for no container, both banners and the step
// list.
const std::vector<Row>& roleTable() {
  static const std::vector<Row> rows = {
      {role::kTopInstructionBanner, {}, {slot::kBackgroundColor}},
      {role::kTopBannerContainer, {}, {slot::kBackgroundColor}},
      {role::kBottomTripProgressBanner, {}, {slot::kBackgroundColor}},
      {role::kBottomBannerStrip, {}, {slot::kBackgroundColor}},
      {role::kNextManeuverBanner, {}, {slot::kBackgroundColor}},
      {role::kRoadNameBadge, {}, {slot::kBackgroundColor, slot::kBorderColor, slot::kBorderWidth}},
      {role::kRoadNameLabel, {}, {slot::kTextColor, slot::kFont}},
      {role::kManeuverArrow, {}, {slot::kPrimaryColor, slot::kSecondaryColor}},
      {role::kManeuverArrow, role::kTopInstructionBanner, {slot::kPrimaryColor, slot::kSecondaryColor}},
      {role::kManeuverArrow, role::kNextManeuverBanner, {slot::kPrimaryColor, slot::kSecondaryColor}},
      {role::kLaneArrow, {}, {slot::kPrimaryColor, slot::kSecondaryColor}},
      {role::kSpeedLimitSign,
       {},
       {slot::kSignBackgroundColor, slot::kTextColor, slot::kRegulatoryBorderColor}},
      {role::kPrimaryInstructionText, role::kTopInstructionBanner, {slot::kTextColor, slot::kFont}},
      {role::kSecondaryInstructionText, role::kTopInstructionBanner, {slot::kTextColor, slot::kFont}},
      {role::kNextInstructionText, {}, {slot::kTextColor, slot::kFont}},
      {role::kNextInstructionText, role::kNextManeuverBanner, {slot::kTextColor, slot::kFont}},
      {role::kDistanceToManeuverLabel,
       role::kTopInstructionBanner,
       {slot::kValueTextColor, slot::kUnitTextColor, slot::kValueFont, slot::kUnitFont}},
      {role::kRemainingDistanceLabel, {}, {slot::kTextColor, slot::kFont}},
      {role::kRemainingTimeLabel, {}, {slot::kTextColor, slot::kFont}},
      {role::kArrivalTimeLabel, {}, {slot::kTextColor, slot::kFont}},
      {role::kDestinationLabel, {}, {slot::kTextColor, slot::kFont}},
      {role::kFloatingMapButton,
       {},
       {slot::kBackgroundColor, slot::kTintColor, slot::kBorderColor, slot::kBorderWidth}},
      {role::kResumeButton, {}, {slot::kBackgroundColor, slot::kTintColor, slot::kBorderColor}},
      {role::kBackButton, {}, {slot::kBackgroundColor, slot::kBorderColor, slot::kTintColor}},
      {role::kCancelButton, {}, {slot::kTintColor}},
      {role::kPreviewButton, {}, {slot::kTintColor}},
      {role::kStartButton, {}, {slot::kTintColor}},
      {role::kNavigationRootView, {}, {slot::kBackgroundColor}},
      {role::kSeparatorLine, {}, {slot::kBackgroundColor}},
      {role::kStatusBanner, {}, {slot::kBackgroundColor}},
      {role::kExitNumberBadge, {}, {slot::kForegroundColor, slot::kBorderColor, slot::kHighlightColor}},
      {role::kGenericRoadShield, {}, {slot::kForegroundColor, slot::kBorderColor, slot::kHighlightColor}},
      {role::kStepListBackground, {}, {slot::kBackgroundColor}},
      {role::kStepList, {}, {slot::kBackgroundColor}},
      {role::kStepListCell, {}, {slot::kBackgroundColor}},
      {role::kTableView, role::kStepList, {slot::kBackgroundColor}},
      {role::kStepListPullHandle, {}, {slot::kGradientColors}},
      {role::kPrimaryInstructionText, role::kStepList, {slot::kTextColor}},
      {role::kSecondaryInstructionText, role::kStepList, {slot::kTextColor}},
      {role::kDistanceToManeuverLabel, role::kStepList, {slot::kValueTextColor, slot::kUnitTextColor}},
      {role::kManeuverArrow, role::kStepList, {slot::kPrimaryColor, slot::kSecondaryColor}},
      {role::kEndOfRoutePanel, {}, {slot::kBackgroundColor}},
      {role::kEndOfRouteCommentField, {}, {slot::kBackgroundColor, slot::kTextColor, slot::kTintColor}},
      {role::kEndOfRouteTitle, {}, {slot::kTextColor}},
      {role::kEndOfRouteCaption, {}, {slot::kTextColor}},
      {role::kEndOfRouteButton, {}, {slot::kTextColor}},
      {role::kLaneGuidanceStrip, {}, {slot::kBackgroundColor}},
      {role::kInstructionCardBody,
       role::kInstructionCard,
       {slot::kBackgroundColor, slot::kHighlightedBackgroundColor, slot::kSeparatorColor}},
      {role::kPrimaryInstructionText, role::kInstructionCard, {slot::kTextColor}},
      {role::kSecondaryInstructionText, role::kInstructionCard, {slot::kTextColor}},
      {role::kRemainingTimeLabel, role::kRoutePreviewPanel, {slot::kTextColor}},
      {role::kRemainingDistanceLabel, role::kRoutePreviewPanel, {slot::kTextColor}},
      {role::kArrivalTimeLabel, role::kRoutePreviewPanel, {slot::kTextColor}},
      {role::kLabel, role::kFeedbackSheet, {slot::kBackgroundColor, slot::kTextColor}},
      {role::kDismissButton, {}, {slot::kBackgroundColor, slot::kTextColor}},
      {role::kCarPlayCompass, {}, {slot::kBackgroundColor, slot::kBorderColor}},
  };
  return rows;
}

// A distinct value of the slot's kind for each row and slot.
AppearanceValue valueFor(std::size_t row, std::size_t index, std::string_view name) {
  // Red grows with the row and green with the slot, while blue is fixed. Row 0, slot 0 gives
  // rgba(1/64, 1/8, 0.25), so the channels stay within 0..1 for up to 64 rows and 8 slots.
  const ui::Color colour = ui::Color::rgba((row + 1) / 64.0, (index + 1) / 8.0, 0.25);
  if (name == slot::kFont || name == slot::kValueFont || name == slot::kUnitFont) {
    // Font sizes step half a point per row and one per slot. For example, the road name label's
    // font (row 6, slot 1) is 8 + 3 + 1 = 12.
    return ui::Font::system(8 + static_cast<double>(row) / 2 + static_cast<double>(index));
  }
  // For example, the road name badge's border width (row 5, slot 2) is 0.5 + 5 + 0.2 = 5.7.
  if (name == slot::kBorderWidth) return 0.5 + static_cast<double>(row) + static_cast<double>(index) / 10;
  // Three stops built from the row's colour, the middle one at half alpha.
  if (name == slot::kGradientColors) return std::vector<ui::Color>{colour, colour.withAlpha(0.5), colour};
  // Every other slot, including border, foreground and highlight colours, takes the plain colour.
  return colour;
}

// A day look that sets the whole table for the phone after the kit's own look.
class TableStyle : public nav::DayStyle {
 public:
  // The kit's own day look runs first, so the table's values are written after it for the same
  // roles and slots. Only the phone idiom is written, matching the phone window and phone views
  // the first test builds.
  void apply() override {
    nav::DayStyle::apply();
    for (std::size_t r = 0; r < roleTable().size(); ++r) {
      const Row& row = roleTable()[r];
      for (std::size_t s = 0; s < row.slots.size(); ++s) {
        ui::AppearanceStore::shared().set(row.role, ui::UserInterfaceIdiom::phone, row.container,
                                          row.slots[s], valueFor(r, s, row.slots[s]));
      }
    }
  }
};

// What a kit view shows for a slot.
std::optional<AppearanceValue> observed(const ui::View& view, std::string_view name) {
  // Turns a getter's optional colour into an optional value, so an unset colour stays empty
  // instead of becoming a colour.
  auto colour = [](std::optional<ui::Color> c) {
    return c ? std::optional<AppearanceValue>(*c) : std::nullopt;
  };
  // If a class derives from several of these kit types, the first branch that knows the slot
  // answers. A matching class that lacks the slot falls through to the later checks.
  if (const auto* p = dynamic_cast<const nav::KitPanel*>(&view)) {
    if (name == slot::kBackgroundColor) return colour(p->backgroundColor());
    // Border colour and width are read from the view's layer, not from the view itself.
    if (name == slot::kBorderColor) return p->layer().borderColor();
    if (name == slot::kBorderWidth) return p->layer().borderWidth();
    if (name == slot::kHighlightedBackgroundColor) return colour(p->highlightedBackgroundColor());
    if (name == slot::kSeparatorColor) return colour(p->separatorColor());
    if (name == slot::kTextColor) return colour(p->textColor());
    if (name == slot::kTintColor) return colour(p->tintColor());
  }
  if (const auto* l = dynamic_cast<const nav::KitLabel*>(&view)) {
    if (name == slot::kTextColor) return l->textColor();
    if (name == slot::kFont) return l->font();
    if (name == slot::kBackgroundColor) return colour(l->backgroundColor());
  }
  if (const auto* b = dynamic_cast<const nav::KitButton*>(&view)) {
    if (name == slot::kBackgroundColor) return colour(b->backgroundColor());
    if (name == slot::kTintColor) return colour(b->tintColor());
    if (name == slot::kBorderColor) return b->layer().borderColor();
    if (name == slot::kBorderWidth) return b->layer().borderWidth();
    if (name == slot::kTextColor) return colour(b->titleColor());
  }
  if (const auto* m = dynamic_cast<const nav::ManeuverView*>(&view)) {
    if (name == slot::kPrimaryColor) return m->primaryColor();
    if (name == slot::kSecondaryColor) return m->secondaryColor();
  }
  if (const auto* m = dynamic_cast<const nav::LaneView*>(&view)) {
    if (name == slot::kPrimaryColor) return m->primaryColor();
    if (name == slot::kSecondaryColor) return m->secondaryColor();
  }
  if (const auto* s = dynamic_cast<const nav::SpeedLimitView*>(&view)) {
    if (name == slot::kSignBackgroundColor) return s->signBackgroundColor();
    if (name == slot::kTextColor) return s->textColor();
    if (name == slot::kRegulatoryBorderColor) return s->regulatoryBorderColor();
  }
  if (const auto* d = dynamic_cast<const nav::DistanceLabel*>(&view)) {
    if (name == slot::kValueTextColor) return d->valueTextColor();
    if (name == slot::kUnitTextColor) return d->unitTextColor();
    if (name == slot::kValueFont) return d->valueFont();
    if (name == slot::kUnitFont) return d->unitFont();
  }
  if (const auto* r = dynamic_cast<const nav::RoadShieldView*>(&view)) {
    if (name == slot::kForegroundColor) return r->foregroundColor();
    if (name == slot::kBorderColor) return r->borderColor();
    if (name == slot::kHighlightColor) return r->highlightColor();
  }
  if (dynamic_cast<const nav::PullHandleView*>(&view) && name == slot::kGradientColors) {
    return view.layer().gradientColors();
  }
  // Empty means there is no reader for this slot on this kind of view. The first test only
  // compares views whose resolved value is set, so an empty result there fails.
  return std::nullopt;
}

// Depth-first and parent before children, so the root and every subview at any depth is visited
// once.
void forEachView(const ui::View& view, const std::function<void(const ui::View&)>& visit) {
  visit(view);
  for (const auto& subview : view.subviews()) forEachView(*subview, visit);
}

// The base fixture supplies the queue(), useRoads, routeBetween and makeMapView helpers and the
// provider_ member used below.
class KitViewRolesTest : public navuitest::NavigationUiTest {};

TEST_F(KitViewRolesTest, EveryRoleExistsAndShowsItsSettingsFromCreation) {
  auto window = std::make_shared<ui::Window>(ui::DisplayEnvironment::phone());
  auto root = std::make_shared<ui::ViewController>();
  window->setRootViewController(root);
  // Draining the queue after each setup step lets the queued work finish before the next step
  // relies on it.
  queue().runUntilIdle();

  // Lane markings before the first turn, so that the lane strip shows.
  useRoads(navuitest::kDetour, {.classes = {{"EF", geo::RoadClass::secondary}},
                                .tags = {{"AB", "turn:lanes:forward=through|through;right"}}});
  // The route runs from A to F over the detour map, with lane tags on A–B and a secondary road
  // class on E–F.
  const auto routes = routeBetween('A', 'F');
  nav::NavigationOptions options;
  options.navigationCore = provider_;
  options.styles = {std::make_shared<TableStyle>(), std::make_shared<nav::NightStyle>()};
  options.navigationMapView = makeMapView();
  auto navigation = std::make_shared<nav::NavigationViewController>(routes, options);
  navigation->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  root->present(navigation, false);
  queue().runUntilIdle();
  // Close to the first turn: lanes and the step list's rows exist.
  provider_->setLocationSource(std::make_shared<nav::SimulatedDriveSource>(routes.mainRoute()));
  queue().advance(3);
  ASSERT_FALSE(navigation->topBanner()->lanes().empty());
  ASSERT_FALSE(navigation->stepListView()->cells().empty());

  // These three are built on their own for the phone idiom and walked as extra trees, giving roles
  // such as the route preview panel's labels, the instruction card and the compass a view to be
  // found in.
  const auto preview = std::make_shared<nav::RoutePreviewPanelView>(ui::UserInterfaceIdiom::phone);
  const auto card = std::make_shared<nav::InstructionCardView>(ui::UserInterfaceIdiom::phone);
  const auto compass = std::make_shared<nav::CarPlayCompassView>(ui::UserInterfaceIdiom::phone);

  // One flag per table row, set once any view shows that row's value.
  std::vector<bool> covered(roleTable().size(), false);
  const auto& store = ui::AppearanceStore::shared();
  auto check = [&](const ui::View& view) {
    // Only views carrying a kit appearance are checked; all others are walked past.
    const auto* styled = dynamic_cast<const nav::KitStyled*>(&view);
    if (!styled) return;
    const auto& look = styled->kitAppearance();
    for (std::size_t r = 0; r < roleTable().size(); ++r) {
      const Row& row = roleTable()[r];
      // Every row for the view's role is tried, whatever its container.
      if (row.role != look.role()) continue;
      for (std::size_t s = 0; s < row.slots.size(); ++s) {
        // This row applies to this view when it is what the view's place resolves to.
        const auto applies = store.resolve(look.role(), look.idiom(), look.containers(), row.slots[s]);
        // When another row's value is what the store resolves for this view, the view should not
        // show this row's value. This row is skipped here and must be covered by some other view.
        if (applies != valueFor(r, s, row.slots[s])) continue;
        EXPECT_EQ(observed(view, row.slots[s]), applies) << row.role << " " << row.slots[s];
        covered[r] = true;
      }
    }
  };
  // The casts give the braced list one element type, so the range-for can deduce it.
  for (const ui::View* tree :
       {static_cast<const ui::View*>(navigation->view().get()), static_cast<const ui::View*>(preview.get()),
        static_cast<const ui::View*>(card.get()), static_cast<const ui::View*>(compass.get())}) {
    forEachView(*tree, check);
  }
  // Any row that no view resolved to fails here, naming its role and its container.
  for (std::size_t r = 0; r < roleTable().size(); ++r) {
    EXPECT_TRUE(covered[r]) << "no view shows " << roleTable()[r].role << " in "
                            << roleTable()[r].container.value_or("(anywhere)");
  }
  // Clears the simulated drive from the fixture's provider before the test ends.
  provider_->setLocationSource(nullptr);
}

// A panel takes its store values when constructed. The panel built before the change keeps the
// opaque colour, while the one built after shows alpha 0.85.
TEST_F(KitViewRolesTest, LaterSettingsReachOnlyViewsMadeLater) {
  auto& store = ui::AppearanceStore::shared();
  const auto phone = ui::UserInterfaceIdiom::phone;
  store.set(role::kStatusBanner, phone, std::nullopt, slot::kBackgroundColor,
            ui::Color::rgba(0.2, 0.13, 0.07, 1));
  nav::KitPanel before(nav::KitAppearance(role::kStatusBanner, phone));
  store.set(role::kStatusBanner, phone, std::nullopt, slot::kBackgroundColor,
            ui::Color::rgba(0.2, 0.13, 0.07, 0.85));
  nav::KitPanel after(nav::KitAppearance(role::kStatusBanner, phone));
  EXPECT_EQ(before.backgroundColor(), ui::Color::rgba(0.2, 0.13, 0.07, 1));
  EXPECT_EQ(after.backgroundColor(), ui::Color::rgba(0.2, 0.13, 0.07, 0.85));
}

}  // namespace
