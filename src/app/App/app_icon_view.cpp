/*
 * Shows the app icon: the first bundle image found under two names, scaled to fill, or else a
 * drawn fallback of a gradient with a white map symbol over it. Whichever set of subviews is
 * built, layout gives each of them the full bounds.
 */
#include "app/App/app_icon_view.h"

#include "platform/graphics/system_colors.h"
#include "platform/render/image.h"
#include "platform/ui/declarative/shapes.h"

namespace vendrosk {

AppIconView::AppIconView() {
  auto image = ui::Image::named("image3");
  if (!image) image = ui::Image::named("AppIcon-60");
  if (image) {
    artwork_ = std::make_shared<ui::ImageView>(image);
    artwork_->setContentMode(ui::ContentMode::scaleAspectFill);
    addSubview(artwork_);
    // Returning here leaves the gradient and symbol null, so artwork and fallback never coexist.
    return;
  }
  gradient_ = std::make_shared<ui::declarative::LinearGradientView>(
      std::vector<ui::Color>{ui::kSystemBlue, ui::kSystemPurple, ui::kSystemPink},
      ui::declarative::UnitPoint::topLeading(), ui::declarative::UnitPoint::bottomTrailing());
  symbol_ = std::make_shared<ui::ImageView>(ui::Image::symbol("map.fill", 60, ui::FontWeight::regular));
  symbol_->setContentMode(ui::ContentMode::center);
  symbol_->setTintColor(ui::Color::white());
  // The gradient is added first so the symbol is drawn above it.
  addSubview(gradient_);
  addSubview(symbol_);
}

void AppIconView::layoutSubviews() {
  View::layoutSubviews();
  // Every subview takes the whole bounds, so the artwork, or the gradient with its symbol, stacks
  // exactly.
  for (const auto& subview : subviews()) subview->setFrame(bounds());
}

}  // namespace vendrosk
