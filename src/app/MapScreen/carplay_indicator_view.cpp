/*
 * Builds the CarPlay badge. The constructor makes the symbol icon and calls setupViews, which adds
 * the icon and label to a hidden, clipped panel. setUpConstraints lays them out in a fixed-height
 * row, and apply gives both the theme's accent colour.
 */
#include "app/MapScreen/carplay_indicator_view.h"

#include "app/MapScreen/theme_font.h"
#include "platform/render/image.h"
#include "platform/ui/layout_constraint.h"

namespace vendrosk {

CarPlayIndicatorView::CarPlayIndicatorView(const ui::Rect& frame)
    : ThemedPanel(frame, {.rounded = 10, .square = 2}),
      iconView(std::make_shared<ui::ImageView>(ui::Image::symbol("car.fill"))) {
  setupViews();
}

void CarPlayIndicatorView::setupViews() {
  setClipsToBounds(true);
  // Starts hidden, so the badge shows only once something unhides it.
  setHidden(true);

  // Turns off autoresizing so the anchors activated in setUpConstraints decide the icon's frame.
  iconView->setTranslatesAutoresizingMaskIntoConstraints(false);
  iconView->setContentMode(ui::ContentMode::scaleAspectFit);
  addSubview(iconView);

  label->setText("CarPlay");
  label->setFont(ui::Font::system(12, ui::FontWeight::bold));
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(label);
}

void CarPlayIndicatorView::setUpConstraints() {
  // The width follows the label: 10 + 18 + 6 + label + 10 points, so a 50-point label makes the
  // badge 94 points wide. The height is fixed at 30.
  ui::LayoutConstraint::activate({
      iconView->leadingAnchor().equalTo(leadingAnchor(), 10),
      iconView->centerYAnchor().equalTo(centerYAnchor()),
      iconView->widthAnchor().equalToConstant(18),
      iconView->heightAnchor().equalToConstant(14),
      label->leadingAnchor().equalTo(iconView->trailingAnchor(), 6),
      label->trailingAnchor().equalTo(trailingAnchor(), -10),
      label->centerYAnchor().equalTo(centerYAnchor()),
      heightAnchor().equalToConstant(30),
  });
}

void CarPlayIndicatorView::apply(const StyleTheme& theme) {
  ThemedPanel::apply(theme);
  iconView->setTintColor(theme.uiAccentColor);
  label->setTextColor(theme.uiAccentColor);
  // Replaces the system font set in setupViews with the theme's font at the same size and weight.
  label->setFont(themeFont(theme, 12, ui::FontWeight::bold));
}

}  // namespace vendrosk
