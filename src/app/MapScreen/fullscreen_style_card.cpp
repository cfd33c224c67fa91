/*
 * Builds and lays out one style-picker card. The constructor stacks, in order, the dark material
 * background, the rounded thumbnail, the name label and, for the selected card, the active label
 * and checkmark. The outline is added last so it draws above the rest, and a touch-up handler
 * wraps onTap. layoutSubviews then places each part by hand inside a 12-point inset: the thumbnail
 * on the left, the checkmark on the right and the text between them, each centred vertically.
 */
#include "app/MapScreen/fullscreen_style_card.h"

#include <algorithm>

#include "platform/foundation/localized_string.h"
#include "platform/render/image.h"

namespace vendrosk {

namespace {

// Together with kThumbnailSide this gives the card's kHeight: 72 + 2 × 12 = 96.
constexpr double kPadding = 12;
constexpr double kThumbnailSide = 72;
constexpr double kThumbnailCorner = 12;
constexpr double kCardCorner = 16;
constexpr double kRowSpacing = 14;
constexpr double kTextSpacing = 4;

ui::StrokeStyle outlineStroke(bool selected) {
  ui::StrokeStyle stroke;
  // The selected card's outline is 2 points thick; the others are 1 point.
  stroke.width = selected ? 2 : 1;
  stroke.cap = ui::LineCap::butt;
  stroke.join = ui::LineJoin::miter;
  stroke.miterLimit = 10;
  return stroke;
}

std::shared_ptr<ui::Label> makeLabel(const std::string& text, const ui::Font& font, ui::Color color) {
  auto label = std::make_shared<ui::Label>(text);
  label->setFont(font);
  label->setTextColor(color);
  // With interaction off the label takes no touches, so a tap on it lands on the card.
  label->setUserInteractionEnabled(false);
  return label;
}

}  // namespace

FullscreenStyleCard::FullscreenStyleCard(const MapStyle& style, bool isSelected, ui::Color accentColor,
                                         std::function<void()> onTap)
    : style_(style), isSelected_(isSelected) {
  setDebugName("styleCard");
  background_ = std::make_shared<ui::declarative::MaterialView>(
      ui::declarative::Material::ultraThin, ui::declarative::ColorScheme::dark, kCardCorner);
  addSubview(background_);

  // Clips the thumbnail to rounded corners; interaction is off so taps reach the card.
  thumbnailClip_ = ui::declarative::clipShape(std::make_shared<StyleThumbnail>(style_), kThumbnailCorner);
  thumbnailClip_->setUserInteractionEnabled(false);
  addSubview(thumbnailClip_);

  nameLabel_ = makeLabel(style_.name, ui::Font::system(18, ui::FontWeight::bold, ui::FontDesign::rounded),
                         ui::Color::white());
  addSubview(nameLabel_);
  // Only the selected card creates activeLabel_ and checkmark_. They stay null otherwise, and
  // layoutSubviews checks both before using them.
  if (isSelected_) {
    activeLabel_ = makeLabel(foundation::localizedString("style_picker_active"),
                             ui::Font::system(12, ui::FontWeight::semibold), accentColor);
    addSubview(activeLabel_);
    checkmark_ = std::make_shared<ui::ImageView>(ui::Image::symbol("checkmark.circle.fill", 26));
    checkmark_->setTintColor(accentColor);
    checkmark_->setUserInteractionEnabled(false);
    addSubview(checkmark_);
  }

  outline_ = std::make_shared<ui::declarative::RoundedRectangleStroke>(
      kCardCorner, isSelected_ ? accentColor : ui::Color::white().withAlpha(0.18),
      outlineStroke(isSelected_));
  // Added last so the stroke draws over the background and the thumbnail.
  addSubview(outline_);

  addTarget(ui::ControlEvent::touchUpInside, [onTap = std::move(onTap)](ui::Control&) {
    // An empty onTap is allowed; the tap then does nothing.
    if (onTap) onTap();
  });
}

ui::Size FullscreenStyleCard::intrinsicContentSize() const {
  // Leaves the width to the container and fixes the height at 96.
  return {ui::kNoIntrinsicMetric, kHeight};
}

void FullscreenStyleCard::layoutSubviews() {
  Control::layoutSubviews();
  const ui::Rect b = bounds();
  background_->setFrame(b);
  outline_->setFrame(b);
  const ui::Rect content = b.inset({kPadding, kPadding, kPadding, kPadding});
  thumbnailClip_->setFrame(
      ui::Rect::make(content.minX(), content.midY() - kThumbnailSide / 2, kThumbnailSide, kThumbnailSide));

  double trailing = content.maxX();
  if (checkmark_) {
    const ui::Size mark = checkmark_->intrinsicContentSize();
    checkmark_->setFrame(
        ui::Rect::make(trailing - mark.width, content.midY() - mark.height / 2, mark.width, mark.height));
    // Reserves the checkmark plus spacing: with content.maxX 300 and a 26-point mark, trailing
    // becomes 300 − 26 − 14 = 260.
    trailing -= mark.width + kRowSpacing;
  }
  // The texts take what the thumbnail and the checkmark leave; the spacer takes the rest.
  const double textX = content.minX() + kThumbnailSide + kRowSpacing;
  // Clamped at zero so a very narrow card gives zero-width labels, never negative ones. With
  // bounds starting at x 0, textX is 12 + 72 + 14 = 98, so a trailing of 260 leaves 162 points of
  // room.
  const double room = std::max(0.0, trailing - textX);
  const ui::Size name = nameLabel_->intrinsicContentSize();
  const ui::Size active = activeLabel_ ? activeLabel_->intrinsicContentSize() : ui::Size{};
  const double textHeight = name.height + (activeLabel_ ? kTextSpacing + active.height : 0);
  // Centres the text block, which is the name alone or the name, 4 points of spacing and the
  // active line.
  double y = content.midY() - textHeight / 2;
  // The width is the label's natural width or the room left, whichever is smaller, so long names
  // are cut to the room.
  nameLabel_->setFrame(ui::Rect::make(textX, y, std::min(name.width, room), name.height));
  if (activeLabel_) {
    y += name.height + kTextSpacing;
    activeLabel_->setFrame(ui::Rect::make(textX, y, std::min(active.width, room), active.height));
  }
}

}  // namespace vendrosk
