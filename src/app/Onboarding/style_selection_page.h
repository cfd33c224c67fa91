#pragma once

#include <memory>
#include <vector>

#include "app/App/app_icon_view.h"
#include "app/Onboarding/onboarding_style_card.h"
#include "app/Styles/map_style.h"
#include "platform/ui/declarative/lazy_v_grid.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

namespace vendrosk {

// The welcome page of the two-page onboarding: the app icon and a greeting with the app's name,
// then every catalogue style as a card in a two-column grid that scrolls. Tapping a card makes
// its style the bound selection; the selected card wears the white outline.
class StyleSelectionPage : public ui::View {
 public:
  static constexpr double kIconSide = 140;
  static constexpr double kIconCornerRadius = 28;
  static constexpr double kRowSpacing = 16;

  StyleSelectionPage(ui::declarative::Binding<MapStyle> selectedStyle,
                     std::vector<ui::declarative::GridItem> columns);

  // The two flexible columns the flow gives the page.
  static std::vector<ui::declarative::GridItem> twoFlexibleColumns();

  // The bound selection changed: the outlines follow it.
  void selectionChanged();

  const std::shared_ptr<AppIconView>& iconView() const { return icon_; }
  const std::shared_ptr<ui::View>& iconClip() const { return iconClip_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }
  const std::shared_ptr<ui::Label>& subtitleLabel() const { return subtitle_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scroll_; }
  const std::shared_ptr<ui::declarative::LazyVGrid>& grid() const { return grid_; }
  // The card of catalogue entry `index`, or null while it has not been built.
  std::shared_ptr<OnboardingStyleCard> card(std::size_t index) const;

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::View> makeCard(std::size_t index);

  ui::declarative::Binding<MapStyle> selectedStyle_;
  std::shared_ptr<AppIconView> icon_;
  std::shared_ptr<ui::View> iconClip_;
  std::shared_ptr<ui::Label> title_;
  std::shared_ptr<ui::Label> subtitle_;
  std::shared_ptr<ui::ScrollView> scroll_;
  std::shared_ptr<ui::declarative::LazyVGrid> grid_;
};

// The app's name as the bundle gives it ("CFBundleDisplayName", else "CFBundleName", string
// values only), else the localised "app_name".
std::string onboardingDisplayName();

}  // namespace vendrosk
