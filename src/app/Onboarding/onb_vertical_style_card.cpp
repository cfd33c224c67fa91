/*
 * Builds a style card as nested views: a geometry reader holds the clipped thumbnail and the name
 * panel, a rounded clip with an accent outline holds the reader, and an accent shadow holds the
 * clip. The reader's reported size drives place, which splits the height between thumbnail and
 * panel.
 */
#include "app/Onboarding/onb_vertical_style_card.h"

#include <algorithm>

#include "app/Onboarding/onboarding_page_kit.h"

namespace vendrosk {

OnbVerticalStyleCard::OnbVerticalStyleCard(const MapStyle& style, double panelHeight)
    : style_(style), panelHeight_(panelHeight) {
  setDebugName("styleCard");
  thumbnail_ = std::make_shared<StyleThumbnail>(style_);
  thumbnailClip_->setClipsToBounds(true);
  thumbnailClip_->addSubview(thumbnail_);
  name_ = std::make_shared<ui::Label>(style_.name);
  name_->setFont(onboarding::rounded(26, ui::FontWeight::heavy));
  name_->setTextColor(ui::Color::white());
  name_->setTextAlignment(ui::TextAlignment::center);
  name_->setNumberOfLines(2);
  name_->setAdjustsFontSizeToFitWidth(true);
  name_->setMinimumScaleFactor(0.7);
  panel_->setBackgroundColor(ui::Color::black());
  panel_->addSubview(name_);
  reader_ = std::make_shared<ui::declarative::GeometryReader>([this](ui::Size size) { place(size); });
  reader_->addSubview(thumbnailClip_);
  reader_->addSubview(panel_);
  clip_ = ui::declarative::clipShape(reader_, kCornerRadius);
  clip_->layer().setBorderWidth(3);
  clip_->layer().setBorderColor(style_.theme.uiAccentColor.withAlpha(0.85));
  shadow_ = std::make_shared<ui::declarative::CachedShadowView>(clip_, style_.theme.uiAccentColor, 0.35, 10,
                                                                ui::Size{0, 4});
  addSubview(shadow_);
}

void OnbVerticalStyleCard::place(ui::Size size) {
  // The thumbnail takes what remains above the panel, capped at a square and floored at zero. For
  // example, 312×408 with a 96 panel gives min(312, 312) = 312. The panel takes the rest, so it
  // grows when the card is taller.
  const double thumbnailHeight = std::max(0.0, std::min(size.height - panelHeight_, size.width));
  thumbnailClip_->setFrame(ui::Rect::make(0, 0, size.width, thumbnailHeight));
  thumbnail_->setFrame(ui::Rect::make(0, 0, size.width, thumbnailHeight));
  panel_->setFrame(ui::Rect::make(0, thumbnailHeight, size.width, size.height - thumbnailHeight));
  // The name is inset 14 points on each side over the panel's full height. It wraps to at most two
  // lines and shrinks to 70% before truncating.
  name_->setFrame(ui::Rect::make(14, 0, std::max(0.0, size.width - 28), size.height - thumbnailHeight));
}

void OnbVerticalStyleCard::layoutSubviews() {
  View::layoutSubviews();
  // Only the shadow is a direct subview, and sizing it carries the clip and reader along.
  shadow_->setFrame(bounds());
}

}  // namespace vendrosk
