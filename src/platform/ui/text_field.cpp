/*
 * A one-line editable text control that holds its text, a placeholder with its own optional colour
 * and font, and an optional left view, and draws them. The setters only mark the field for redraw
 * or new measurement. simulateTyping and deleteBackward are the user's path: they tell the
 * delegate and then send editingChanged. A tap makes an enabled field the shared first responder.
 * Text is drawn into textRect, which starts after the inset and the left view. While editing, a
 * text too long for the field is slid left and clipped so that its end shows.
 */
#include "platform/ui/text_field.h"

#include "platform/foundation/text.h"
#include "platform/render/graphics_context.h"
#include "platform/ui/first_responder.h"

namespace ui {

namespace {
// The space between the left view's right edge and the text.
constexpr double kLeftViewGap = 6;
// The space on each side when the border style is roundedRect; with no border it is 0.
constexpr double kRoundedInset = 7;
}  // namespace

TextField::TextField() {
  // Tapping the field puts the caret in it.
  addTarget(ControlEvent::touchUpInside,
            [](Control& c) { static_cast<TextField&>(c).becomeFirstResponder(); });
}

void TextField::setText(std::string text) {
  // Setting the same text causes no redraw.
  if (text == text_) return;
  text_ = std::move(text);
  setNeedsDisplay();
}

void TextField::setPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  // The placeholder sets the field's measured width while the text is empty.
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(std::string placeholder, std::optional<Color> color,
                                         std::optional<Font> font) {
  // Colour and font are stored first so that setPlaceholder's new measurement and redraw use them.
  placeholderColor_ = color;
  placeholderFont_ = font;
  setPlaceholder(std::move(placeholder));
}

void TextField::setFont(const Font& font) {
  font_ = font;
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

void TextField::setTextColor(Color color) {
  textColor_ = color;
  setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
  borderStyle_ = style;
  setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
  if (leftView_) leftView_->removeFromSuperview();
  leftView_ = std::move(view);
  if (leftView_) {
    leftView_->setUserInteractionEnabled(false);
    addSubview(leftView_);
  }
  setNeedsLayout();
}

bool TextField::becomeFirstResponder() {
  // A disabled field cannot take focus. Neither can a field not owned by a shared_ptr, because
  // self is then null.
  if (!isEnabled()) return false;
  auto self = weak_from_this().lock();
  if (!self) return false;
  setFirstResponder(self);
  return true;
}

bool TextField::resignFirstResponder() {
  return ui::resignFirstResponder(*this);
}

bool TextField::isFirstResponder() const {
  return firstResponder().get() == this;
}

void TextField::setAlwaysEditing(bool always) {
  alwaysEditing_ = always;
  setNeedsDisplay();
}

void TextField::simulateTyping(std::string text) {
  // A disabled field ignores typing completely: the text does not change and neither the delegate
  // nor the targets hear about it.
  if (!isEnabled()) return;
  // keep holds the field alive in case the delegate or an action removes it.
  auto keep = weak_from_this().lock();
  text_ = std::move(text);
  setNeedsDisplay();
  // The delegate hears about the change before the editingChanged targets.
  if (auto d = delegate_.lock()) d->textFieldDidChange(*this);
  sendActions(ControlEvent::editingChanged);
}

void TextField::deleteBackward() {
  // On empty text this does nothing and sends no change notification.
  if (text_.empty()) return;
  simulateTyping(foundation::droppingLastCharacter(text_));
}

void TextField::simulateReturnKey() {
  auto keep = weak_from_this().lock();
  // Only a delegate that returns false stops the return key; with no delegate, onReturn runs.
  if (auto d = delegate_.lock(); d && !d->textFieldShouldReturn(*this)) return;
  if (onReturn) onReturn(*this);
}

Size TextField::intrinsicContentSize() const {
  // Measuring a fixed sample keeps the height the same whatever the content; the taller of the
  // text font and the placeholder font wins.
  double height = std::max(measureText("Ag", font_).height, measureText("Ag", placeholderFont()).height);
  double left = leftView_ ? leftView_->fittingSize().width + kLeftViewGap : 0;
  const double inset = textInset();
  double width =
      measureText(text_.empty() ? placeholder_ : text_, text_.empty() ? placeholderFont() : font_).width;
  return {left + width + 2 * inset, height + 2 * inset};
}

double TextField::textInset() const {
  return borderStyle_ == TextBorderStyle::roundedRect ? kRoundedInset : 0;
}

Rect TextField::textRect() const {
  Rect b = bounds();
  const double inset = textInset();
  // layoutSubviews puts the left view at x = inset, so the text begins after it with no extra
  // inset. With a rounded border and a 20-wide left view, the text starts at 7 + 20 + 6 = 33.
  double left = leftView_ ? leftView_->frame().maxX() + kLeftViewGap : inset;
  // Only the right inset is taken off here; the width is clamped at 0 when the left view fills the
  // field.
  return Rect::make(left, b.minY(), std::max(0.0, b.maxX() - inset - left), b.height());
}

void TextField::layoutSubviews() {
  Control::layoutSubviews();
  if (!leftView_) return;
  Size s = leftView_->fittingSize();
  const double inset = textInset();
  // The left view keeps its fitting size and is centred vertically at the left inset.
  leftView_->setFrame(Rect::make(inset, bounds().midY() - s.height / 2, s.width, s.height));
}

void TextField::drawContent(GraphicsContext& context, const Rect&) const {
  if (borderStyle_ == TextBorderStyle::roundedRect) {
    context.strokeRoundedRect(bounds(), 5, Color::rgba(0.5, 0.5, 0.5, 0.6), 1);
  }
  // Empty text draws the placeholder, if there is one, in its own font and colour.
  if (text_.empty()) {
    if (!placeholder_.empty())
      context.drawText(placeholder_, placeholderFont(), placeholderColor(), textRect(), alignment_, 1);
    return;
  }
  const Rect rect = textRect();
  const double width = measureText(text_, font_).width;
  // Text that fits, or any text while not editing, is drawn normally with the chosen alignment.
  if (!isEditing() || width <= rect.width()) {
    context.drawText(text_, font_, textColor_, rect, alignment_, 1);
    return;
  }
  // The end of the text against the right edge, its beginning slid out of the field's left side.
  context.save();
  context.clip(rect);
  // The text rect starts at maxX − width and is forced to left alignment so its end sits on the
  // right edge. For example, a 200-wide rect at x 0 and a 260-wide text draws from x = −60, and
  // the clip hides the part outside the rect.
  context.drawText(text_, font_, textColor_,
                   Rect::make(rect.maxX() - width, rect.minY(), width, rect.height()), TextAlignment::left,
                   1);
  context.restore();
}

}  // namespace ui
