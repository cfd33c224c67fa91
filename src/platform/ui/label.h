#pragma once

#include <string>

#include "platform/render/font.h"
#include "platform/render/text.h"
#include "platform/ui/view.h"

namespace ui {

// Text in one font and colour. With adjustsFontSizeToFitWidth, text that does not fit the bounds
// in its number of lines is drawn smaller, down to font size × minimumScaleFactor, before it is
// cut short.
class Label : public View {
 public:
  Label();
  explicit Label(std::string text);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  Color textColor() const { return textColor_; }
  void setTextColor(Color color);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  // 0: as many lines as needed.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts);
  double minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(double factor);

  // The font the text is drawn in at the current width (shrunk when it must fit).
  Font effectiveFont() const;

  Size intrinsicContentSize() const override;
  double intrinsicHeightForWidth(double width) const override;
  void drawContent(GraphicsContext& context, const Rect& bounds) const override;

 private:
  void textChanged();
  std::string text_;
  Font font_ = Font::system(17);
  Color textColor_ = Color::white();
  TextAlignment alignment_ = TextAlignment::left;
  int numberOfLines_ = 1;
  bool adjustsFontSize_ = false;
  double minimumScaleFactor_ = 0;
  mutable std::optional<Size> cachedSize_;
};

}  // namespace ui
