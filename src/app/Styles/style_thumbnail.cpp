/*
 * Builds a style's thumbnail once, at construction, from one of two subview sets. If the style's
 * named asset loads, the thumbnail is one aspect-filling image view. Otherwise it is a gradient
 * view with a centred initial label on top. Layout then stretches every subview to the bounds, so
 * either set fills whatever frame the user gives.
 */
#include "app/Styles/style_thumbnail.h"

#include "platform/foundation/text.h"
#include "platform/render/image.h"
#include "platform/ui/declarative/shapes.h"

namespace vendrosk {

StyleThumbnail::StyleThumbnail(const MapStyle& style) {
  setDebugName("styleThumbnail");
  // Returning early leaves gradient_ and initial_ null, which is how the placeholder accessors
  // report that artwork is shown.
  if (auto image = ui::Image::named(style.assetName)) {
    artwork_ = std::make_shared<ui::ImageView>(image);
    artwork_->setContentMode(ui::ContentMode::scaleAspectFill);
    addSubview(artwork_);
    return;
  }
  gradient_ = std::make_shared<ui::declarative::LinearGradientView>(
      std::vector<ui::Color>{style.theme.uiBackgroundColor, style.theme.uiAccentColor},
      ui::declarative::UnitPoint::topLeading(), ui::declarative::UnitPoint::bottomTrailing());
  initial_ = std::make_shared<ui::Label>(foundation::firstCharacterUppercased(style.name));
  initial_->setFont(ui::Font::system(30, ui::FontWeight::heavy, ui::FontDesign::rounded));
  initial_->setTextColor(style.theme.uiOnAccentColor);
  initial_->setTextAlignment(ui::TextAlignment::center);
  // The gradient is added before the label so the initial draws over it.
  addSubview(gradient_);
  addSubview(initial_);
}

void StyleThumbnail::layoutSubviews() {
  View::layoutSubviews();
  for (const auto& subview : subviews()) subview->setFrame(bounds());
}

}  // namespace vendrosk
