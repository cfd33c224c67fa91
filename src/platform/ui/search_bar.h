#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/render/image.h"
#include "platform/ui/text_field.h"

namespace ui {

class SearchBar;

class SearchBarDelegate {
 public:
  virtual ~SearchBarDelegate() = default;
  // The user changed the text (typing, not setText).
  virtual void textDidChange(SearchBar&, const std::string& /*text*/) {}
  // The keyboard's Search key.
  virtual void searchButtonClicked(SearchBar&) {}
};

enum class SearchBarStyle { standard, minimal };

// A search field with a magnifier on its left. The delegate is held weakly.
class SearchBar : public View {
 public:
  SearchBar();

  const std::shared_ptr<TextField>& searchTextField() const { return field_; }
  const std::string& text() const { return field_->text(); }
  void setText(std::string text) { field_->setText(std::move(text)); }
  const std::string& placeholder() const { return field_->placeholder(); }
  void setPlaceholder(std::string placeholder) { field_->setPlaceholder(std::move(placeholder)); }

  void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }

  SearchBarStyle searchBarStyle() const { return style_; }
  void setSearchBarStyle(SearchBarStyle style);
  // Drawn behind the field in place of the bar's own background; a null image (the empty
  // image) shows nothing. Minimal bars draw no background either.
  const std::optional<ImagePtr>& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(ImagePtr image);

  bool becomeFirstResponder() { return field_->becomeFirstResponder(); }
  bool resignFirstResponder() { return field_->resignFirstResponder(); }
  bool isFirstResponder() const { return field_->isFirstResponder(); }

  // The user types `text` (replacing the field's text); the delegate hears textDidChange.
  void simulateTyping(std::string text) { field_->simulateTyping(std::move(text)); }
  // The user presses the keyboard's Search key.
  void simulateSearchButton() { field_->simulateReturnKey(); }

  static constexpr double kHeight = 56;
  Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, kHeight}; }
  void layoutSubviews() override;
  void drawContent(GraphicsContext& context, const Rect& bounds) const override;

 private:
  std::shared_ptr<TextField> field_;
  std::weak_ptr<SearchBarDelegate> delegate_;
  SearchBarStyle style_ = SearchBarStyle::standard;
  std::optional<ImagePtr> backgroundImage_;
};

}  // namespace ui
