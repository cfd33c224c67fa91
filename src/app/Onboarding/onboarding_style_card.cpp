/*
 * A tappable card for a style. The rounded thumbnail fills the card, the name is centred on a dark
 * rounded backdrop, and an outline on top is white when selected and clear otherwise. All parts
 * ignore touches so the button itself handles them and calls onTap on touch-up inside. setSelected
 * animates only the outline colour. Layout fits the backdrop to the wrapped name and grows the
 * outline beyond the card.
 */
#include "app/Onboarding/onboarding_style_card.h"

#include <algorithm>

#include "platform/ui/declarative/animation_presets.h"
#include "platform/ui/declarative/shapes.h"

namespace vendrosk {

namespace {
constexpr double kNameCornerRadius = 6;
constexpr double kNamePaddingX = 8, kNamePaddingY = 4;

ui::Color outlineColor(bool selected) {
  return selected ? ui::Color::white() : ui::Color::clear();
}
}  // namespace

OnboardingStyleCard::OnboardingStyleCard(MapStyle style, bool isSelected, std::function<void()> onTap)
    : ui::Button(ui::ButtonType::custom), style_(std::move(style)), isSelected_(isSelected) {
  setDebugName("styleCard-" + style_.name);

  thumbnail_ = std::make_shared<StyleThumbnail>(style_);
  thumbnailClip_ = ui::declarative::clipShape(thumbnail_, kCornerRadius);
  addSubview(thumbnailClip_);

  nameLabel_ = std::make_shared<ui::Label>(style_.name);
  nameLabel_->setFont(ui::Font::system(12, ui::FontWeight::bold, ui::FontDesign::rounded));
  nameLabel_->setTextColor(ui::Color::white());
  nameLabel_->setTextAlignment(ui::TextAlignment::center);
  nameLabel_->setNumberOfLines(0);
  nameBackdrop_ = std::make_shared<ui::View>();
  nameBackdrop_->setBackgroundColor(ui::Color::black().withAlpha(0.8));
  nameBackdrop_->layer().setCornerRadius(kNameCornerRadius);
  nameBackdrop_->addSubview(nameLabel_);
  addSubview(nameBackdrop_);

  // Every card carries the outline, clear while unselected, so selecting shifts nothing.
  outline_ = std::make_shared<ui::View>();
  outline_->layer().setBorderWidth(kOutlineWidth);
  // The corner radius grows by half the stroke so the outline follows the thumbnail's curve once
  // it is offset outward by half the stroke.
  outline_->layer().setCornerRadius(kCornerRadius + kOutlineWidth / 2);
  outline_->layer().setBorderColor(outlineColor(isSelected_));
  addSubview(outline_);

  // This runs after all three parts are added, so every subview passes touches through to the
  // button.
  for (const auto& part : subviews()) part->setUserInteractionEnabled(false);
  addTarget(ui::ControlEvent::touchUpInside, [onTap = std::move(onTap)](ui::Control&) {
    // A null handler is allowed; the tap then does nothing.
    if (onTap) onTap();
  });
}

void OnboardingStyleCard::setSelected(bool selected) {
  // An unchanged value returns early, so no animation starts.
  if (selected == isSelected_) return;
  isSelected_ = selected;
  ui::declarative::withAnimation(ui::declarative::easeInOut(kSelectionSeconds),
                                 [&] { outline_->layer().setBorderColor(outlineColor(selected)); });
}

// The height is fixed whatever width the layout offers.
double OnboardingStyleCard::intrinsicHeightForWidth(double /*width*/) const {
  return kHeight;
}

void OnboardingStyleCard::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  thumbnailClip_->setFrame(b);
  // The name wraps inside the card; its backdrop grows with it.
  const double textWidth = std::max(0.0, b.width() - 2 * kNamePaddingX);
  // The backdrop hugs short names but is capped at the card width less padding, so longer names
  // wrap. For example, on a 100-wide card a 120-wide name is capped at 84 and wraps.
  const double naturalWidth = std::min(nameLabel_->intrinsicContentSize().width, textWidth);
  const double textHeight = nameLabel_->intrinsicHeightForWidth(naturalWidth);
  const double w = naturalWidth + 2 * kNamePaddingX, h = textHeight + 2 * kNamePaddingY;
  nameBackdrop_->setFrame(ui::Rect::make(b.midX() - w / 2, b.midY() - h / 2, w, h));
  nameLabel_->setFrame(ui::Rect::make(kNamePaddingX, kNamePaddingY, naturalWidth, textHeight));
  // A stroke centred on the rounded edge: half of it lies outside the card.
  const double half = kOutlineWidth / 2;
  outline_->setFrame(ui::Rect::make(b.minX() - half, b.minY() - half, b.width() + kOutlineWidth,
                                    b.height() + kOutlineWidth));
}

}  // namespace vendrosk
