/*
 * Builds and fills the head-up display. setupViews stacks three one-line labels in a shadowed
 * panel and shows the placeholders through update(nullopt). apply gives each label its theme
 * colour and font, and update rewrites the three texts from each fix.
 */
#include "app/MapScreen/game_hud_view.h"

#include <cmath>
#include <cstdio>

#include "app/MapScreen/theme_font.h"
#include "platform/location/angles.h"
#include "platform/ui/layout_constraint.h"

namespace vendrosk {

namespace {

std::string format(const char* pattern, double a, double b = 0) {
  char buffer[96];
  // snprintf cuts any output that would not fit in 96 bytes and always ends the string, so the
  // buffer can be returned as is.
  std::snprintf(buffer, sizeof buffer, pattern, a, b);
  return buffer;
}

// Unknown (negative) and not-a-number values count as 0.
double knownOrZero(double value) {
  return value >= 0 ? value : 0;
}

}  // namespace

GameHUDView::GameHUDView(const ui::Rect& frame)
    : ThemedPanel(frame, {.rounded = 12, .square = 2, .pillCap = 18}) {
  setupViews();
}

void GameHUDView::setupViews() {
  // Clipping is off so the layer's shadow can draw outside the panel's bounds.
  setClipsToBounds(false);
  layer().setShadowColor(ui::Color::black());
  layer().setShadowOpacity(0.25);
  layer().setShadowOffset({0, 2});
  layer().setShadowRadius(4);

  for (const auto& label : {speedLabel, bearingLabel, coordLabel}) {
    label->setTextAlignment(ui::TextAlignment::left);
    label->setNumberOfLines(1);
  }
  stack->setAxis(ui::LayoutAxis::vertical);
  stack->setSpacing(2);
  stack->setAlignment(ui::StackAlignment::leading);
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(stack);
  stack->addArrangedSubview(speedLabel);
  stack->addArrangedSubview(bearingLabel);
  stack->addArrangedSubview(coordLabel);
  // Shows the placeholders until the first fix arrives.
  update(std::nullopt);
}

void GameHUDView::setUpConstraints() {
  ui::LayoutConstraint::activate({
      stack->topAnchor().equalTo(topAnchor(), 8),
      stack->bottomAnchor().equalTo(bottomAnchor(), -8),
      stack->leadingAnchor().equalTo(leadingAnchor(), 12),
      stack->trailingAnchor().equalTo(trailingAnchor(), -12),
  });
}

void GameHUDView::apply(const StyleTheme& theme) {
  ThemedPanel::apply(theme);
  speedLabel->setTextColor(theme.uiAccentColor);
  speedLabel->setFont(themeFont(theme, 17, ui::FontWeight::bold));
  bearingLabel->setTextColor(theme.uiTextColor);
  bearingLabel->setFont(themeFont(theme, 13, ui::FontWeight::semibold));
  coordLabel->setTextColor(theme.uiTextColor.withAlpha(0.75));
  coordLabel->setFont(themeFont(theme, 11, ui::FontWeight::regular));
}

void GameHUDView::update(const std::optional<location::Location>& location) {
  // Written as a negated >= test so that a NaN accuracy is rejected as well as a negative one.
  if (!location || !(location->horizontalAccuracy >= 0)) {
    speedLabel->setText(kSpeedPlaceholder);
    bearingLabel->setText(kBearingPlaceholder);
    coordLabel->setText(kCoordinatePlaceholder);
    return;
  }
  const double speed = knownOrZero(location->speed);
  // Multiplying by 3.6 turns metres per second into km/h, rounded to a whole number: 10 m/s shows
  // as "36 KM/H".
  speedLabel->setText(format("%.0f KM/H", speed * 3.6));
  const double course = knownOrZero(location->course);
  // The course is truncated toward zero after the compass abbreviation, so 271.9 shows as 271.
  bearingLabel->setText(std::string(location::abbreviation(location::compassPoint(course))) + " \xC2\xB7 " +
                        std::to_string(static_cast<long long>(std::trunc(course))) + "\xC2\xB0");
  // Four decimal places, the same format as the coordinate placeholder.
  coordLabel->setText(format("%.4f, %.4f", location->coordinate.latitude, location->coordinate.longitude));
}

}  // namespace vendrosk
