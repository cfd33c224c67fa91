#pragma once

#include <algorithm>
#include <limits>
#include <optional>

#include "app/MapScreen/theme_font.h"
#include "app/Styles/style_theme.h"
#include "platform/graphics/geometry.h"

namespace vendrosk {

// The corners a themed panel wears: `rounded` under rounded themes, `square` under square ones,
// otherwise a pill (half its height, at most `pillCap`).
struct PanelCorners {
  double rounded = 0;
  double square = 0;
  double pillCap = std::numeric_limits<double>::infinity();
};

// A panel over the map in the style's theme: it keeps the theme it wears, fills with the theme's
// background and border, and rounds its corners by the theme's corner family at each layout.
// `Base` is ui::View or a control.
template <typename Base>
class ThemedPanel : public Base {
 public:
  // Placed by constraints, with the theme's border width; the colours come with apply.
  ThemedPanel(const ui::Rect& frame, PanelCorners corners) : corners_(corners) {
    this->setFrame(frame);
    this->setTranslatesAutoresizingMaskIntoConstraints(false);
    this->layer().setBorderWidth(1.5);
  }

  const std::optional<StyleTheme>& currentTheme() const { return currentTheme_; }

  // Background and border from the theme; a panel colours its own parts after calling this.
  virtual void apply(const StyleTheme& theme) {
    currentTheme_ = theme;
    this->setBackgroundColor(theme.uiBackgroundColor);
    this->layer().setBorderColor(theme.uiBorderColor);
    this->setNeedsLayout();
  }

  void layoutSubviews() override {
    Base::layoutSubviews();
    const double pill = std::min(this->bounds().height() / 2, corners_.pillCap);
    this->layer().setCornerRadius(
        cornerRadius(currentTheme_ ? &*currentTheme_ : nullptr, corners_.rounded, corners_.square, pill));
  }

 private:
  PanelCorners corners_;
  std::optional<StyleTheme> currentTheme_;
};

}  // namespace vendrosk
