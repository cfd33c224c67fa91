/*
 * Builds the style pill. The constructor makes the chevron and adds the thumbnail, its placeholder
 * label, the name label and the chevron, and setUpConstraints lines them up in a row.
 * updateStylePill fills the pill for one style: the style's image when an asset of that name
 * exists, else the accent colour with a character from the style's name. apply lays the theme's
 * text, tint, ring and shadow colours over ThemedPanel's background and border, and setHighlighted
 * animates the press.
 */
#include "app/MapScreen/style_preview_pill_view.h"

#include "app/MapScreen/press_feedback.h"
#include "app/MapScreen/theme_font.h"
#include "platform/foundation/text.h"
#include "platform/render/image.h"
#include "platform/ui/layout_constraint.h"

namespace vendrosk {

namespace {
constexpr double kThumbnailRingWidth = 1.5;
}  // namespace

// Corners are 12 under rounded themes and 4 under square ones; other themes get ThemedPanel's
// pill, half the height, since no cap is given.
StylePreviewPillView::StylePreviewPillView(const ui::Rect& frame)
    : ThemedPanel(frame, {.rounded = 12, .square = 4}),
      chevron(std::make_shared<ui::ImageView>(
          ui::Image::symbol("chevron.up.chevron.down", 13, ui::FontWeight::bold))) {
  setupViews();
}

void StylePreviewPillView::setupViews() {
  // The shadow spills past the bounds, so clipping is off here; apply later swaps its black for
  // the theme's accent.
  layer().setShadowColor(ui::Color::black());
  layer().setShadowOpacity(0.3);
  layer().setShadowOffset({0, 2});
  layer().setShadowRadius(4);
  setClipsToBounds(false);

  // The thumbnail clips so the aspect-filled image keeps the 13 corner radius, which on the 26 by
  // 26 square makes a circle.
  thumbnail->setTranslatesAutoresizingMaskIntoConstraints(false);
  thumbnail->setContentMode(ui::ContentMode::scaleAspectFill);
  thumbnail->setClipsToBounds(true);
  thumbnail->layer().setCornerRadius(13);
  // This subview and the ones after it ignore touches, so a tap anywhere lands on the pill as one
  // control.
  thumbnail->setUserInteractionEnabled(false);
  addSubview(thumbnail);

  thumbnailPlaceholderLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
  thumbnailPlaceholderLabel->setTextAlignment(ui::TextAlignment::center);
  thumbnailPlaceholderLabel->setFont(ui::Font::system(14, ui::FontWeight::heavy));
  thumbnailPlaceholderLabel->setUserInteractionEnabled(false);
  // The placeholder starts hidden and lives inside the thumbnail; it appears only when a style has
  // no artwork.
  thumbnailPlaceholderLabel->setHidden(true);
  thumbnail->addSubview(thumbnailPlaceholderLabel);

  nameLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
  nameLabel->setFont(ui::Font::system(14, ui::FontWeight::semibold));
  // A long style name shrinks down to 0.75 of 14, that is 10.5, before it is cut short.
  nameLabel->setAdjustsFontSizeToFitWidth(true);
  nameLabel->setMinimumScaleFactor(0.75);
  nameLabel->setUserInteractionEnabled(false);
  addSubview(nameLabel);

  chevron->setTranslatesAutoresizingMaskIntoConstraints(false);
  chevron->setContentMode(ui::ContentMode::scaleAspectFit);
  chevron->setUserInteractionEnabled(false);
  addSubview(chevron);
}

void StylePreviewPillView::setUpConstraints() {
  // The fixed parts add up to 6 + 26 + 8 + 6 + 16 + 10 = 72 across, and the name label gets the
  // rest of the pill's width.
  ui::LayoutConstraint::activate({
      thumbnailPlaceholderLabel->centerXAnchor().equalTo(thumbnail->centerXAnchor()),
      thumbnailPlaceholderLabel->centerYAnchor().equalTo(thumbnail->centerYAnchor()),
      thumbnail->leadingAnchor().equalTo(leadingAnchor(), 6),
      thumbnail->centerYAnchor().equalTo(centerYAnchor()),
      thumbnail->widthAnchor().equalToConstant(26),
      thumbnail->heightAnchor().equalToConstant(26),
      nameLabel->leadingAnchor().equalTo(thumbnail->trailingAnchor(), 8),
      nameLabel->centerYAnchor().equalTo(centerYAnchor()),
      chevron->leadingAnchor().equalTo(nameLabel->trailingAnchor(), 6),
      chevron->trailingAnchor().equalTo(trailingAnchor(), -10),
      chevron->centerYAnchor().equalTo(centerYAnchor()),
      chevron->widthAnchor().equalToConstant(16),
      chevron->heightAnchor().equalToConstant(16),
  });
}

void StylePreviewPillView::updateStylePill(const MapStyle& style) {
  nameLabel->setText(style.name);
  // When the asset exists, the accent background and the placeholder letter are cleared, so
  // nothing shows around transparent artwork.
  if (auto image = ui::Image::named(style.assetName)) {
    thumbnail->setImage(image);
    thumbnail->setBackgroundColor(ui::Color::clear());
    thumbnailPlaceholderLabel->setHidden(true);
    return;
  }
  // Without an asset, the image is removed and the thumbnail becomes an accent disc carrying
  // foundation::firstCharacterUppercased of the name, in the on-accent colour.
  thumbnail->setImage(nullptr);
  thumbnail->setBackgroundColor(style.theme.uiAccentColor);
  thumbnailPlaceholderLabel->setText(foundation::firstCharacterUppercased(style.name));
  thumbnailPlaceholderLabel->setTextColor(style.theme.uiOnAccentColor);
  thumbnailPlaceholderLabel->setHidden(false);
}

void StylePreviewPillView::apply(const StyleTheme& theme) {
  // The base call stores the theme and sets the background and border first; the lines after it
  // colour only the pill's own parts.
  ThemedPanel::apply(theme);
  nameLabel->setTextColor(theme.uiTextColor);
  // The font is reset from the theme each time, replacing the system font set in setupViews.
  nameLabel->setFont(themeFont(theme, 14, ui::FontWeight::semibold));
  chevron->setTintColor(theme.uiAccentColor);
  // A dark style's artwork on its dark pill would leave no edge to see: a ring tells them apart.
  thumbnail->layer().setBorderWidth(kThumbnailRingWidth);
  thumbnail->layer().setBorderColor(theme.uiAccentColor);
  layer().setShadowColor(theme.uiAccentColor);
}

void StylePreviewPillView::setHighlighted(bool highlighted) {
  ui::Control::setHighlighted(highlighted);
  // A lighter press than the buttons': the pill is wide, so a small shrink already shows.
  animatePress(*this, isHighlighted(), {.scale = 0.96, .alpha = 0.85});
}

}  // namespace vendrosk
