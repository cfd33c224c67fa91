/*
 * Builds the bar from one rounded text field with a magnifier as its left view and forwards the
 * field's edits and Return key to the weakly held delegate. Layout centres the field with fixed
 * margins. Drawing chooses among no background, a custom image and the default grey.
 */
#include "platform/ui/search_bar.h"

#include "platform/render/graphics_context.h"
#include "platform/ui/image_view.h"
#include "platform/ui/system_colors.h"

namespace ui {

SearchBar::SearchBar() : field_(std::make_shared<TextField>()) {
  field_->setReturnKeyType(ReturnKeyType::search);
  field_->setBorderStyle(TextBorderStyle::roundedRect);
  field_->setBackgroundColor(Color::rgba(0.46, 0.46, 0.5, 0.24));
  field_->layer().setCornerRadius(10);
  auto magnifier = std::make_shared<ImageView>(Image::symbol("magnifyingglass", 15));
  magnifier->setTintColor(Color::rgba(0.6, 0.6, 0.6, 1));
  field_->setLeftView(magnifier);
  addSubview(field_);
  field_->addTarget(ControlEvent::editingChanged, [this](Control&) {
    // The delegate is locked on each event, so events go nowhere once it is gone.
    if (auto d = delegate_.lock()) d->textDidChange(*this, field_->text());
  });
  field_->onReturn = [this](TextField&) {
    if (auto d = delegate_.lock()) d->searchButtonClicked(*this);
  };
}

void SearchBar::setSearchBarStyle(SearchBarStyle style) {
  style_ = style;
  // Redrawn because drawContent depends on the style.
  setNeedsDisplay();
}

void SearchBar::setBackgroundImage(ImagePtr image) {
  backgroundImage_ = std::move(image);
  setNeedsDisplay();
}

void SearchBar::layoutSubviews() {
  View::layoutSubviews();
  Rect b = bounds();
  // At the 56-point height, h is min(36, 48) = 36 and y is 28 - 18 = 10. On a 375-wide bar the
  // field is 359 wide at x 8.
  double h = std::min(36.0, std::max(0.0, b.height() - 8));
  field_->setFrame(Rect::make(8, b.midY() - h / 2, std::max(0.0, b.width() - 16), h));
}

void SearchBar::drawContent(GraphicsContext& context, const Rect& bounds) const {
  if (style_ == SearchBarStyle::minimal) return;
  // A background that was never set falls through to the grey fill. A set but null image draws
  // nothing at all.
  if (backgroundImage_) {
    if (*backgroundImage_) context.drawImage(**backgroundImage_, bounds, ContentMode::scaleToFill);
    return;
  }
  context.fillRect(bounds, kDarkSheetGrey);
}

}  // namespace ui
