/*
 * Implements the kit's styled views. Panels, labels and buttons apply their colours, fonts and
 * borders from a KitAppearance in their constructors. The drawn views (manoeuvre and lane arrows,
 * speed limit sign, distance label and road shield) read their colours into fields up front and
 * paint in drawContent. Their setters store new content and call setNeedsDisplay. The manoeuvre
 * and lane views share one arrow routine that turns by a direction's angle.
 */
#include "kits/navigation/ui/kit_views.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kits/navigation/ui/formatting.h"
#include "kits/navigation/ui/kit_colors.h"
#include "platform/location/angles.h"
#include "platform/render/graphics_context.h"
#include "platform/render/path.h"
#include "platform/render/text.h"

namespace nav {

namespace {

namespace slot = nav::appearance_slot;

// Degrees to turn for a direction (negative: left).
double turnAngle(ManeuverDirection direction) {
  // Clockwise degrees from straight ahead. A U-turn is -180, but drawTurnArrow draws it with its
  // own path.
  switch (direction) {
    case ManeuverDirection::straight:
      return 0;
    case ManeuverDirection::slightRight:
      return 45;
    case ManeuverDirection::right:
      return 90;
    case ManeuverDirection::sharpRight:
      return 135;
    case ManeuverDirection::uTurn:
      return -180;
    case ManeuverDirection::sharpLeft:
      return -135;
    case ManeuverDirection::left:
      return -90;
    case ManeuverDirection::slightLeft:
      return -45;
  }
  return 0;
}

// An arrow that comes up from the bottom centre and turns by the direction's angle, with its
// head; `behind` is the straight road it leaves, drawn first.
void drawTurnArrow(ui::GraphicsContext& context, const ui::Rect& bounds, ManeuverDirection direction,
                   const ui::Color& ahead, const std::optional<ui::Color>& behind) {
  // Everything scales with the shorter side, so the arrow stays square in a wide or tall view; an
  // empty rect draws nothing.
  const double size = std::min(bounds.size.width, bounds.size.height);
  if (size <= 0) return;
  const double width = size * 0.12;
  // Screen y grows downward. The base sits 8% of size above the bottom and the junction 5% below
  // the centre, so the stem rises from the bottom before it turns.
  const ui::Point base{bounds.midX(), bounds.maxY() - size * 0.08};
  const ui::Point junction{bounds.midX(), bounds.midY() + size * 0.05};
  const ui::StrokeStyle stroke{.width = width, .cap = ui::LineCap::round, .join = ui::LineJoin::round};
  // The road left behind runs straight up from the junction at 60% of the arrow width. It is drawn
  // first, so the arrow covers it where they meet. For a straight arrow it is skipped.
  if (behind && direction != ManeuverDirection::straight) {
    ui::Path road;
    road.moveTo(junction).lineTo({junction.x, bounds.minY() + size * 0.1});
    context.stroke(road, *behind, ui::StrokeStyle{.width = width * 0.6, .cap = ui::LineCap::round});
  }
  const double angle = location::radians(turnAngle(direction));
  const double reach = direction == ManeuverDirection::uTurn ? size * 0.2 : size * 0.32;
  ui::Path path;
  path.moveTo(base).lineTo(junction);
  ui::Point tip;
  double heading;  // radians, 0 = up the screen, clockwise
  // The U-turn climbs 20% of size past the junction and arcs left over a half circle whose
  // diameter is the reach. It then comes back down 15% of size, so its head points down the screen
  // (heading pi).
  if (direction == ManeuverDirection::uTurn) {
    const ui::Point top{junction.x, junction.y - size * 0.2};
    path.lineTo(top);
    path.arc({top.x - reach / 2, top.y}, reach / 2, 0, -std::numbers::pi);
    tip = {top.x - reach, top.y + size * 0.15};
    path.lineTo(tip);
    heading = std::numbers::pi;
  } else {
    // The heading is clockwise from up, so x grows with sin and y shrinks with cos. A right turn
    // (90 degrees) puts the tip one reach to the right of the junction, at the same height.
    tip = {junction.x + reach * std::sin(angle), junction.y - reach * std::cos(angle)};
    path.lineTo(tip);
    heading = angle;
  }
  context.stroke(path, ahead, stroke);
  // The head: a triangle pointing along the heading.
  const double head = width * 1.6;
  // A unit vector along the heading and its perpendicular. The triangle's apex lies one head
  // length ahead of the tip, and its base corners lie one head length to either side of the tip.
  const ui::Point forward{std::sin(heading), -std::cos(heading)};
  const ui::Point side{-forward.y, forward.x};
  ui::Path arrowHead;
  arrowHead.moveTo({tip.x + forward.x * head, tip.y + forward.y * head})
      .lineTo({tip.x + side.x * head, tip.y + side.y * head})
      .lineTo({tip.x - side.x * head, tip.y - side.y * head})
      .close();
  context.fill(arrowHead, ahead);
}

}  // namespace

// The background is passed on even when unset; the border, width and tint are applied only when
// present.
KitPanel::KitPanel(KitAppearance appearance) : KitStyled(std::move(appearance)) {
  const KitAppearance& look = kitAppearance();
  setDebugName(std::string(look.role()));
  setBackgroundColor(look.color(slot::kBackgroundColor));
  if (auto border = look.color(slot::kBorderColor)) layer().setBorderColor(*border);
  if (auto width = look.number(slot::kBorderWidth)) layer().setBorderWidth(*width);
  if (auto tint = look.color(slot::kTintColor)) setTintColor(*tint);
  // The highlighted background, separator and text colours are only stored here, not applied to
  // the panel.
  highlighted_ = look.color(slot::kHighlightedBackgroundColor);
  separator_ = look.color(slot::kSeparatorColor);
  text_ = look.color(slot::kTextColor);
}

KitLabel::KitLabel(KitAppearance appearance, std::string text)
    : ui::Label(std::move(text)), KitStyled(std::move(appearance)) {
  const KitAppearance& look = kitAppearance();
  setDebugName(std::string(look.role()));
  if (auto color = look.color(slot::kTextColor)) setTextColor(*color);
  if (auto font = look.font(slot::kFont)) setFont(*font);
  setBackgroundColor(look.color(slot::kBackgroundColor));
}

KitButton::KitButton(KitAppearance appearance, std::string title) : KitStyled(std::move(appearance)) {
  const KitAppearance& look = kitAppearance();
  setDebugName(std::string(look.role()));
  if (!title.empty()) setTitle(std::move(title));
  setBackgroundColor(look.color(slot::kBackgroundColor));
  setTintColor(look.color(slot::kTintColor));
  if (auto border = look.color(slot::kBorderColor)) layer().setBorderColor(*border);
  if (auto width = look.number(slot::kBorderWidth)) layer().setBorderWidth(*width);
  setTitleColor(look.color(slot::kTextColor));
  if (auto font = look.font(slot::kFont)) titleLabel()->setFont(*font);
  setContentEdgeInsets({8, 12, 8, 12});
}

// The appearance goes to KitStyled as an lvalue, not moved, because the member initialisers below
// still read it.
KitArrowView::KitArrowView(KitAppearance appearance, double defaultSecondaryAlpha)
    : KitStyled(appearance),
      primary_(appearance.color(slot::kPrimaryColor).value_or(ui::Color::white())),
      secondary_(appearance.color(slot::kSecondaryColor)
                     .value_or(ui::Color::white().withAlpha(defaultSecondaryAlpha))) {
  setDebugName(std::string(appearance.role()));
}

// The secondary alpha of 0.5 here, and 0.4 for lanes, matches the kit table's manoeuvre and lane
// arrow rows.
ManeuverView::ManeuverView(KitAppearance appearance) : KitArrowView(std::move(appearance), 0.5) {}

void ManeuverView::setManeuver(ManeuverType type, ManeuverDirection direction) {
  type_ = type;
  direction_ = direction;
  setNeedsDisplay();
}

void ManeuverView::drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const {
  // Arrival shows a flag instead of an arrow. Its pole stands 20% of size left of centre, and the
  // flag's triangle covers 30% of size near the top of the pole.
  if (type_ == ManeuverType::arrive) {
    // A flag on a pole.
    const double size = std::min(bounds.size.width, bounds.size.height);
    const ui::Point foot{bounds.midX() - size * 0.2, bounds.maxY() - size * 0.1};
    ui::Path pole;
    pole.moveTo(foot).lineTo({foot.x, bounds.minY() + size * 0.1});
    context.stroke(pole, primaryColor(), ui::StrokeStyle{.width = size * 0.08, .cap = ui::LineCap::round});
    ui::Path flag;
    flag.moveTo({foot.x, bounds.minY() + size * 0.1})
        .lineTo({foot.x + size * 0.5, bounds.minY() + size * 0.25})
        .lineTo({foot.x, bounds.minY() + size * 0.4})
        .close();
    context.fill(flag, primaryColor());
    return;
  }
  // Every other type draws the turn arrow for the stored direction, using the secondary colour for
  // the road left behind.
  drawTurnArrow(context, bounds, direction_, primaryColor(), secondaryColor());
}

LaneView::LaneView(KitAppearance appearance, Lane lane)
    : KitArrowView(std::move(appearance), 0.4), lane_(std::move(lane)) {}

void LaneView::drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const {
  // Each indication is drawn over the others in the same bounds, with no road behind. An unusable
  // lane draws all of them in the dimmer secondary colour, and a lane with no indications draws
  // nothing.
  for (ManeuverDirection indication : lane_.indications) {
    drawTurnArrow(context, bounds, indication, lane_.usable ? primaryColor() : secondaryColor(),
                  std::nullopt);
  }
}

SpeedLimitView::SpeedLimitView(KitAppearance appearance)
    : KitStyled(appearance),
      background_(appearance.color(slot::kSignBackgroundColor).value_or(ui::Color::white())),
      text_(appearance.color(slot::kTextColor).value_or(ui::Color::black())),
      border_(appearance.color(slot::kRegulatoryBorderColor).value_or(kKitRed)) {
  setDebugName(std::string(appearance.role()));
}

void SpeedLimitView::setSpeedLimit(std::optional<int> kmh) {
  limit_ = kmh;
  setNeedsDisplay();
}

void SpeedLimitView::drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const {
  if (!limit_) return;
  const double size = std::min(bounds.size.width, bounds.size.height);
  const ui::Rect disc{{bounds.midX() - size / 2, bounds.midY() - size / 2}, {size, size}};
  // A border-coloured disc is filled first, then a background disc inset by 12% of size on each
  // side, which leaves a ring 12% of size wide.
  context.fill(ui::Path::ellipse(disc), border_);
  context.fill(ui::Path::ellipse(disc.inset({size * 0.12, size * 0.12, size * 0.12, size * 0.12})),
               background_);
  context.drawText(std::to_string(*limit_), ui::Font::system(size * 0.38, ui::FontWeight::bold), text_, disc,
                   ui::TextAlignment::center, 1);
}

DistanceLabel::DistanceLabel(KitAppearance appearance)
    : KitStyled(appearance),
      valueColor_(appearance.color(slot::kValueTextColor).value_or(ui::Color::white())),
      unitColor_(appearance.color(slot::kUnitTextColor).value_or(ui::Color::white())),
      valueFont_(appearance.font(slot::kValueFont).value_or(ui::Font::system(22, ui::FontWeight::semibold))),
      unitFont_(appearance.font(slot::kUnitFont).value_or(ui::Font::system(14))) {
  setDebugName(std::string(appearance.role()));
}

void DistanceLabel::setDistance(double metres) {
  // For example, 1200 m becomes ("1.2", "km"). The width follows the text, so the intrinsic size
  // is invalidated.
  std::tie(value_, unit_) = formatDistanceParts(metres);
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

ui::Size DistanceLabel::intrinsicContentSize() const {
  const ui::Size value = ui::measureText(value_, valueFont_);
  const ui::Size unit = ui::measureText(unit_, unitFont_);
  // This 3-point gap between value and unit must match the one in drawContent.
  return {value.width + 3 + unit.width, std::max(value.height, unit.height)};
}

void DistanceLabel::drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const {
  const ui::Size value = ui::measureText(value_, valueFont_);
  const ui::Size unit = ui::measureText(unit_, unitFont_);
  const double width = value.width + 3 + unit.width;
  const double left = bounds.midX() - width / 2;
  // Both sit on one baseline near the bottom of the taller text.
  const double bottom = bounds.midY() + value.height / 2;
  context.drawText(value_, valueFont_, valueColor_, ui::Point{left, bottom - value.height});
  context.drawText(unit_, unitFont_, unitColor_,
                   ui::Point{left + value.width + 3, bottom - unit.height - value.height * 0.08});
}

RoadShieldView::RoadShieldView(KitAppearance appearance, std::string text)
    : KitStyled(appearance),
      foreground_(appearance.color(slot::kForegroundColor).value_or(ui::Color::black())),
      border_(appearance.color(slot::kBorderColor).value_or(ui::Color::black())),
      highlight_(appearance.color(slot::kHighlightColor).value_or(kKitBlue)),
      text_(std::move(text)) {
  setDebugName(std::string(appearance.role()));
}

void RoadShieldView::setText(std::string text) {
  text_ = std::move(text);
  setNeedsDisplay();
}

void RoadShieldView::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  setNeedsDisplay();
}

void RoadShieldView::drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const {
  // The plate is inset by 1 so the 1.5-wide border is not cut at the view's edges. The highlight
  // is filled first, so the border stays on top.
  const ui::Rect plate = bounds.inset({1, 1, 1, 1});
  if (highlighted_) context.fillRoundedRect(plate, 4, highlight_);
  context.strokeRoundedRect(plate, 4, border_, 1.5);
  // The text is 55% of the view's height, with a floor of 8. A 10-point-tall shield gives 5.5, so
  // it uses 8-point text.
  context.drawText(text_, ui::Font::system(std::max(8.0, bounds.size.height * 0.55), ui::FontWeight::bold),
                   foreground_, plate, ui::TextAlignment::center, 1);
}

PullHandleView::PullHandleView(KitAppearance appearance) : KitStyled(appearance) {
  setDebugName(std::string(appearance.role()));
  // The gradient applies only when the appearance gives a colour list; masking to bounds clips the
  // 2.5-point rounded corners.
  if (auto gradient = appearance.colors(slot::kGradientColors)) layer().setGradientColors(*gradient);
  layer().setCornerRadius(2.5);
  layer().setMasksToBounds(true);
}

}  // namespace nav
