#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/font.h"
#include "platform/render/text.h"
#include "platform/ui/control.h"

namespace ui {

class TextField;

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  // The user changed the text.
  virtual void textFieldDidChange(TextField&) {}
  // The return key: true lets the field act on it (onReturn runs).
  virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class TextBorderStyle { none, roundedRect };
enum class ReturnKeyType { defaultKey, search, done };

// One line of editable text with a placeholder (its own colour and font) and an optional view
// on the left (the search magnifier). Typing comes through insertText / simulateTyping while it
// is first responder or not; every change sends editingChanged.
class TextField : public Control {
 public:
  TextField();

  const std::string& text() const { return text_; }
  // Programmatic change: no editingChanged.
  void setText(std::string text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder);
  // Attributed placeholder: colour and font of the placeholder only.
  void setAttributedPlaceholder(std::string placeholder, std::optional<Color> color,
                                std::optional<Font> font);
  Color placeholderColor() const { return placeholderColor_.value_or(Color::rgba(0.6, 0.6, 0.6, 1)); }
  Font placeholderFont() const { return placeholderFont_.value_or(font_); }

  const Font& font() const { return font_; }
  void setFont(const Font& font);
  Color textColor() const { return textColor_; }
  void setTextColor(Color color);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  TextBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TextBorderStyle style);
  ReturnKeyType returnKeyType() const { return returnKey_; }
  void setReturnKeyType(ReturnKeyType type) { returnKey_ = type; }

  const std::shared_ptr<View>& leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<View> view);

  // Held weakly.
  void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

  bool becomeFirstResponder();
  bool resignFirstResponder();
  bool isFirstResponder() const;
  // While it is typed into (first responder, or always for a field that is the only input of its
  // screen, as the car's search) a text too long for the field shows its end, where the caret is;
  // otherwise its beginning, cut short.
  bool isEditing() const { return alwaysEditing_ || isFirstResponder(); }
  void setAlwaysEditing(bool always);

  // The user's typing: replaces the text, tells the delegate and sends editingChanged.
  void simulateTyping(std::string text);
  // The keyboard's delete key: removes the last user-perceived character (a whole flag or
  // accented letter), as typing would.
  void deleteBackward();
  // The keyboard's return (Search) key: asks the delegate, then runs onReturn.
  void simulateReturnKey();
  std::function<void(TextField&)> onReturn;

  Size intrinsicContentSize() const override;
  void layoutSubviews() override;
  void drawContent(GraphicsContext& context, const Rect& bounds) const override;

 private:
  // Room kept between the border and the text.
  double textInset() const;
  Rect textRect() const;
  bool alwaysEditing_ = false;
  std::string text_;
  std::string placeholder_;
  std::optional<Color> placeholderColor_;
  std::optional<Font> placeholderFont_;
  Font font_ = Font::system(17);
  Color textColor_ = Color::white();
  TextAlignment alignment_ = TextAlignment::left;
  TextBorderStyle borderStyle_ = TextBorderStyle::none;
  ReturnKeyType returnKey_ = ReturnKeyType::defaultKey;
  std::shared_ptr<View> leftView_;
  std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace ui
