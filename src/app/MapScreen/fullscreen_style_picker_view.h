#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/MapScreen/fullscreen_style_card.h"
#include "app/Styles/style_theme.h"
#include "platform/ui/button.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/declarative/vertical_scroll_stack.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace vendrosk {

// The full-screen style picker: a dimmed backdrop, a "Map Styles" header with a close button and
// a scrolling column of one card per catalogue style. Coming on screen, the backdrop fades in,
// the header springs down and the cards slide in from the right one after another. It never
// closes itself: a card runs `onSelect` with its style's URL, the close button and a tap on the
// backdrop run `onDismiss`, and the presenter does the rest.
class FullscreenStylePickerView : public ui::View {
 public:
  static constexpr double kDimmingOpacity = 0.55;
  static constexpr double kStaggerDelay = 0.05;
  // From coming on screen to the first card's reveal (fixed, not the stagger).
  static constexpr double kRevealCardsDelay = 0.05;

  FullscreenStylePickerView(std::string currentStyleURL, const StyleTheme& theme,
                            std::function<void(const std::string&)> onSelect,
                            std::function<void()> onDismiss);

  const std::string currentStyleURL;
  const StyleTheme theme;
  const std::function<void(const std::string&)> onSelect;
  const std::function<void()> onDismiss;
  // Catalogue indices whose cards have been revealed, and whether backdrop and header have.
  ui::declarative::State<std::set<int>> visibleIndices;
  ui::declarative::State<bool> headerVisible{false};

  // Runs when the picker comes on screen: header and backdrop now, the cards a moment later.
  void revealPicker();
  void revealAllCards();

  // The parts, for tests.
  const std::shared_ptr<ui::View>& backdrop() const { return backdrop_; }
  // The backdrop's darker band behind the header, from the screen's top edge, fading out below it.
  const std::shared_ptr<ui::View>& headerShade() const { return headerShade_; }
  const std::shared_ptr<ui::View>& header() const { return header_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<ui::declarative::VerticalScrollStack>& cardColumn() const { return column_; }
  const std::vector<std::shared_ptr<FullscreenStyleCard>>& cards() const { return cards_; }

  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  void buildHeader();
  void buildCards();
  void headerVisibilityChanged(bool visible);
  void cardVisibilityChanged(const std::set<int>& visible);

  std::shared_ptr<ui::View> backdrop_;
  std::shared_ptr<ui::View> headerShade_;
  std::shared_ptr<ui::View> headerShadeFade_;
  std::shared_ptr<ui::View> header_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Button> closeButton_;
  std::shared_ptr<ui::declarative::VerticalScrollStack> column_;
  std::vector<std::shared_ptr<FullscreenStyleCard>> cards_;
  std::vector<bool> shownCards_;
  bool appeared_ = false;
};

}  // namespace vendrosk
