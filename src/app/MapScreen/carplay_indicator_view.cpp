#include "app/MapScreen/carplay_indicator_view.h"

#include "app/MapScreen/theme_font.h"
#include "platform/render/image.h"
#include "platform/ui/layout_constraint.h"

namespace vendrosk {

CarPlayIndicatorView::CarPlayIndicatorView(const ui::Rect& frame)
    : ui::View(frame), iconView(std::make_shared<ui::ImageView>(ui::Image::symbol("car.fill"))) {
  setupViews();
}

void CarPlayIndicatorView::setupViews() {
  setTranslatesAutoresizingMaskIntoConstraints(false);
  layer().setBorderWidth(1.5);
  setClipsToBounds(true);
  setHidden(true);

  iconView->setTranslatesAutoresizingMaskIntoConstraints(false);
  iconView->setContentMode(ui::ContentMode::scaleAspectFit);
  addSubview(iconView);

  label->setText("CarPlay");
  label->setFont(ui::Font::system(12, ui::FontWeight::bold));
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(label);
}

void CarPlayIndicatorView::setUpConstraints() {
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
  currentTheme_ = theme;
  setBackgroundColor(theme.uiBackgroundColor);
  layer().setBorderColor(theme.uiBorderColor);
  iconView->setTintColor(theme.uiAccentColor);
  label->setTextColor(theme.uiAccentColor);
  label->setFont(themeFont(theme, 12, ui::FontWeight::bold));
  setNeedsLayout();
}

void CarPlayIndicatorView::layoutSubviews() {
  View::layoutSubviews();
  layer().setCornerRadius(
      cornerRadius(currentTheme_ ? &*currentTheme_ : nullptr, 10, 2, bounds().height() / 2));
}

}  // namespace vendrosk
