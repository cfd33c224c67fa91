#include "app/Onboarding/onb_vertical_style_card.h"

#include <algorithm>

#include "app/Onboarding/onboarding_page_kit.h"
#include "platform/render/graphics_context.h"
#include "platform/ui/renderer.h"

namespace vendrosk {

namespace {
constexpr double kShadowRadius = 10, kShadowOpacity = 0.35, kShadowOffset = 4;
// Room around the card for the blur (one and a half radii) and the offset.
constexpr double kShadowMargin = 1.5 * kShadowRadius + kShadowOffset + 2;

// The card is opaque to its rounded edge, so its shadow is that outline's. It is blurred once per
// card size into a picture that then scales with the card: the pager changes every card's scale
// on every frame of a swipe, and blurring afresh each time costs several milliseconds a card.
ui::ImagePtr shadowImage(ui::Size card, ui::Color accent) {
  const ui::Size size{card.width + 2 * kShadowMargin, card.height + 2 * kShadowMargin};
  return ui::ImageRenderer(size, 1).image([&](ui::GraphicsContext& context) {
    const ui::Rect outline = ui::Rect::make(kShadowMargin, kShadowMargin, card.width, card.height);
    context.drawShadow(ui::Path::roundedRect(outline, OnbVerticalStyleCard::kCornerRadius),
                       accent.withAlpha(kShadowOpacity), {0, kShadowOffset}, kShadowRadius);
  });
}
}  // namespace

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
  addSubview(shadow_);
  addSubview(clip_);
}

void OnbVerticalStyleCard::place(ui::Size size) {
  const double thumbnailHeight = std::max(0.0, std::min(size.height - panelHeight_, size.width));
  thumbnailClip_->setFrame(ui::Rect::make(0, 0, size.width, thumbnailHeight));
  thumbnail_->setFrame(ui::Rect::make(0, 0, size.width, thumbnailHeight));
  panel_->setFrame(ui::Rect::make(0, thumbnailHeight, size.width, size.height - thumbnailHeight));
  name_->setFrame(ui::Rect::make(14, 0, std::max(0.0, size.width - 28), size.height - thumbnailHeight));
}

void OnbVerticalStyleCard::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  clip_->setFrame(b);
  shadow_->setFrame(b.inset({-kShadowMargin, -kShadowMargin, -kShadowMargin, -kShadowMargin}));
  if (b.size != shadowSize_) {
    shadowSize_ = b.size;
    shadow_->setImage(shadowImage(b.size, style_.theme.uiAccentColor));
  }
}

}  // namespace vendrosk
