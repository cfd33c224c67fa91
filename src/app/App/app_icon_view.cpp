#include "app/App/app_icon_view.h"

#include "platform/render/image.h"
#include "platform/ui/declarative/shapes.h"

namespace vendrosk {

namespace {
// The platform's system colours behind the fallback symbol.
constexpr ui::Color kSystemBlue = ui::Color::rgba(0.0, 0.478, 1.0);
constexpr ui::Color kSystemPurple = ui::Color::rgba(0.686, 0.322, 0.871);
constexpr ui::Color kSystemPink = ui::Color::rgba(1.0, 0.176, 0.333);
}  // namespace

AppIconView::AppIconView() {
  auto image = ui::Image::named("image3");
  if (!image) image = ui::Image::named("AppIcon-60");
  if (image) {
    artwork_ = std::make_shared<ui::ImageView>(image);
    artwork_->setContentMode(ui::ContentMode::scaleAspectFill);
    addSubview(artwork_);
    return;
  }
  gradient_ = std::make_shared<ui::declarative::LinearGradientView>(
      std::vector<ui::Color>{kSystemBlue, kSystemPurple, kSystemPink},
      ui::declarative::UnitPoint::topLeading(), ui::declarative::UnitPoint::bottomTrailing());
  symbol_ = std::make_shared<ui::ImageView>(ui::Image::symbol("map.fill", 60, ui::FontWeight::regular));
  symbol_->setContentMode(ui::ContentMode::center);
  symbol_->setTintColor(ui::Color::white());
  addSubview(gradient_);
  addSubview(symbol_);
}

void AppIconView::layoutSubviews() {
  View::layoutSubviews();
  for (const auto& subview : subviews()) subview->setFrame(bounds());
}

}  // namespace vendrosk
