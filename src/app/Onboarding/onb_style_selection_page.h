#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/Onboarding/onb_primary_button.h"
#include "app/Onboarding/onb_vertical_style_card.h"
#include "app/Styles/map_style.h"
#include "platform/ui/declarative/geometry_reader.h"
#include "platform/ui/declarative/paged_tab_view.h"
#include "platform/ui/declarative/scroll_position_pager.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/label.h"

namespace vendrosk {

// The last onboarding page: a header, a pager of large style cards and the start button. The
// card resting in the middle is the selection: each time another one takes it, a soft haptic
// fires and its style is written to the flow's selected style. On current systems the pager is a
// snapping scroll view whose neighbours peek in shrunk and faded; before version 17 it is a paged
// tab view with index dots.
class OnbStyleSelectionPage : public ui::View {
 public:
  static constexpr int kScrollPositionSystemVersion = 17;
  static constexpr double kPanelHeight = 96, kCardSpacing = 16;
  static constexpr double kCardWidthFraction = 0.78, kCardHeightFraction = 0.94;

  OnbStyleSelectionPage(std::vector<MapStyle> styles, ui::declarative::Binding<MapStyle> selectedStyle,
                        std::function<void()> onStart);

  ui::declarative::State<std::optional<int>> scrollPositionID{std::nullopt};
  ui::declarative::State<bool> headerVisible{false};
  ui::declarative::State<bool> contentVisible{false};

  // Card sizes in a pager of `space`.
  static ui::Size cardSize(ui::Size space);

  const std::vector<MapStyle>& styles() const { return styles_; }
  const std::vector<std::shared_ptr<OnbVerticalStyleCard>>& cards() const { return cards_; }
  // One of the two is built, by the system version.
  const std::shared_ptr<ui::declarative::ScrollPositionPager>& scrollPager() const { return scrollPager_; }
  const std::shared_ptr<ui::declarative::PagedTabView>& tabPager() const { return tabPager_; }
  const std::shared_ptr<ui::declarative::GeometryReader>& pagerReader() const { return reader_; }
  const std::shared_ptr<ui::View>& header() const { return header_; }
  const std::shared_ptr<OnbPrimaryButton>& button() const { return button_; }

  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  void selectStyleAtPosition(std::optional<int> position);
  void revealStyleSelection();
  void placePager(ui::Size space);

  std::vector<MapStyle> styles_;
  ui::declarative::Binding<MapStyle> selectedStyle_;
  std::vector<std::shared_ptr<OnbVerticalStyleCard>> cards_;
  std::shared_ptr<ui::View> header_ = std::make_shared<ui::View>();
  std::shared_ptr<ui::Label> title_;
  std::shared_ptr<ui::Label> subtitle_;
  std::shared_ptr<ui::declarative::GeometryReader> reader_;
  std::shared_ptr<ui::declarative::ScrollPositionPager> scrollPager_;
  std::shared_ptr<ui::declarative::PagedTabView> tabPager_;
  std::vector<std::shared_ptr<ui::View>> tabPages_;
  std::shared_ptr<OnbPrimaryButton> button_;
  bool onScreen_ = false;
};

}  // namespace vendrosk
