#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/declarative/state.h"
#include "platform/ui/scroll_view.h"

namespace ui::declarative {

// Where an item of a scroll view stands against the visible area: `identity` while wholly
// inside it; `topLeading` / `bottomTrailing` while it sticks out on that side, with `value`
// going from 0 (just touching the edge) to -1 / 1 (its centre at or past the edge).
struct ScrollTransitionPhase {
  double value = 0;
  bool isIdentity() const { return value == 0; }
};

// What a scroll transition does to an item: a scale about its centre and an opacity.
struct ScrollTransitionEffect {
  double scale = 1;
  double opacity = 1;
};

// A horizontal scroll view, without indicators, of equally sized items in one row (vertically
// centred, `spacing` apart) with `contentMargin` of extra scroll content on both sides, so that
// the first and the last item can rest in the centre. It snaps to single items (view-aligned
// targets: a swipe moves at most one item on, a quick flick at least one), and its scroll
// position is the index of the item at its centre:
// - as the user scrolls it writes the item nearest the centre to the bound position;
// - setScrollPosition (from the bound value changing) moves that item to the centre.
// The interactive scroll transition gives every item the effect of `identity` while wholly
// visible and blends toward the effect for its phase as it leaves, following the offset.
class ScrollPositionPager : public ScrollView {
 public:
  ScrollPositionPager();

  void setItems(std::vector<std::shared_ptr<View>> items);
  const std::vector<std::shared_ptr<View>>& items() const { return items_; }
  void setItemSize(Size size);
  Size itemSize() const { return itemSize_; }
  void setSpacing(double spacing);
  double spacing() const { return spacing_; }
  void setContentMargin(double margin);
  double contentMargin() const { return margin_; }

  // The scroll position by item identity (index), centre anchor.
  void bindScrollPosition(Binding<std::optional<int>> position);
  // Scrolls the item to the centre (ignored for none or an index outside the items).
  void setScrollPosition(std::optional<int> index);
  std::optional<int> scrollPosition() const { return position_; }

  using Transition = std::function<ScrollTransitionEffect(ScrollTransitionPhase)>;
  void setScrollTransition(Transition transition);
  // The phase of an item at the current (model) offset.
  ScrollTransitionPhase phaseOf(std::size_t index) const;

  // The item frame in content coordinates and the offset that centres it.
  Rect itemFrame(std::size_t index) const;
  double offsetCentring(std::size_t index) const;

  void layoutSubviews() override;

 private:
  void scrolled();
  void dragEnded();
  void applyTransitions();
  std::optional<int> nearestItem() const;
  void updateContentSize();

  std::vector<std::shared_ptr<View>> items_;
  Size itemSize_;
  double spacing_ = 0;
  double margin_ = 0;
  std::optional<int> position_;
  std::optional<int> dragStartItem_;
  std::optional<Binding<std::optional<int>>> binding_;
  Transition transition_;
};

}  // namespace ui::declarative
