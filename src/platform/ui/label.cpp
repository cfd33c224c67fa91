/*
 * Keeps text and its styling and caches the measured size until the text, font or line count
 * changes. Drawing picks a font shrunk to fit the bounds when font adjusting is on.
 */
#include "platform/ui/label.h"

#include "platform/render/graphics_context.h"

namespace ui {

Label::Label() {
  setUserInteractionEnabled(false);
}

Label::Label(std::string text) : Label() {
  text_ = std::move(text);
}

// Shared by every change that alters the measured size: it drops the cached size so the next
// intrinsicContentSize measures again, signals the new size to layout, and redraws.
void Label::textChanged() {
  cachedSize_.reset();
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

void Label::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  textChanged();
}

void Label::setFont(const Font& font) {
  if (font == font_) return;
  font_ = font;
  textChanged();
}

void Label::setTextColor(Color color) {
  textColor_ = color;
  setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
  if (lines == numberOfLines_) return;
  // Negative counts are stored as 0, which means unlimited lines.
  numberOfLines_ = std::max(0, lines);
  textChanged();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
  adjustsFontSize_ = adjusts;
  setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double factor) {
  // Clamped to 0..1, e.g. 1.5 becomes 1.
  minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
  setNeedsDisplay();
}

Font Label::effectiveFont() const {
  // Unlimited lines always fit.
  if (!adjustsFontSize_ || numberOfLines_ == 0 || text_.empty() || bounds().width() <= 0) return font_;
  const double size = numberOfLines_ == 1
                          ? fittingFontSize(text_, font_, bounds().width(), minimumScaleFactor_)
                          : fittingFontSize(text_, font_, bounds().size, numberOfLines_, minimumScaleFactor_);
  // Only a smaller fitting size replaces the font, so the label never draws larger than its set
  // font.
  return size < font_.size ? font_.withSize(size) : font_;
}

Size Label::intrinsicContentSize() const {
  // Empty labels take no room (a stack of labels collapses around them).
  if (text_.empty()) return {0, 0};
  // Measured once at width 0 and kept until textChanged resets it.
  if (!cachedSize_) cachedSize_ = measureText(text_, font_, 0, numberOfLines_);
  return *cachedSize_;
}

double Label::intrinsicHeightForWidth(double width) const {
  if (text_.empty()) return 0;
  // Single-line text or a width of 0 or less falls back to the cached size. Any other width is
  // measured fresh and is not cached.
  if (numberOfLines_ == 1 || width <= 0) return intrinsicContentSize().height;
  return measureText(text_, font_, width, numberOfLines_).height;
}

void Label::drawContent(GraphicsContext& context, const Rect& bounds) const {
  if (text_.empty()) return;
  context.drawText(text_, effectiveFont(), textColor_, bounds, alignment_, numberOfLines_);
}

}  // namespace ui
