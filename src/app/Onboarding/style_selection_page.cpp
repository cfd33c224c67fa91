/*
 * Builds and lays out the welcome page: the rounded app icon, a title that names the app, a
 * subtitle, and a scrolling lazy grid with one card per catalogue style. The grid asks makeCard
 * for cards as needed, and each card keeps a copy of the selection binding to write on tap.
 * selectionChanged, called by the owner after the binding changes, updates the outlines of the
 * cards already built. Layout stacks the header from the top down and gives the scroll view half
 * of the height that remains.
 */
#include "app/Onboarding/style_selection_page.h"

#include <algorithm>

#include "app/Styles/style_catalogue.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/localized_string.h"
#include "platform/ui/declarative/shapes.h"

namespace vendrosk {

namespace {
constexpr double kSectionSpacing = 30;
constexpr double kHeaderTop = 60, kHeaderSpacing = 16;
constexpr double kSubtitlePadding = 40;
constexpr double kGridPadding = 24;
}  // namespace

std::string onboardingDisplayName() {
  // Keys are tried in order; a present value that is not a string is passed over, not returned.
  for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
    if (auto value = foundation::Bundle::main().infoValue(key)) {
      if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    }
  }
  return foundation::localizedString("app_name");
}

std::vector<ui::declarative::GridItem> StyleSelectionPage::twoFlexibleColumns() {
  return {ui::declarative::GridItem::flexible(10), ui::declarative::GridItem::flexible(10)};
}

StyleSelectionPage::StyleSelectionPage(ui::declarative::Binding<MapStyle> selectedStyle,
                                       std::vector<ui::declarative::GridItem> columns)
    : selectedStyle_(std::move(selectedStyle)) {
  icon_ = std::make_shared<AppIconView>();
  iconClip_ = ui::declarative::clipShape(icon_, kIconCornerRadius);
  addSubview(iconClip_);

  title_ = std::make_shared<ui::Label>(
      foundation::formatString(foundation::localizedString("welcome_title"), onboardingDisplayName()));
  title_->setFont(ui::Font::system(28, ui::FontWeight::bold, ui::FontDesign::rounded));
  title_->setTextColor(ui::Color::white());
  title_->setTextAlignment(ui::TextAlignment::center);
  title_->setNumberOfLines(0);
  addSubview(title_);

  subtitle_ = std::make_shared<ui::Label>(foundation::localizedString("welcome_subtitle"));
  subtitle_->setFont(ui::Font::system(16, ui::FontWeight::medium));
  subtitle_->setTextColor(ui::Color::white().withAlpha(0.8));
  subtitle_->setTextAlignment(ui::TextAlignment::center);
  subtitle_->setNumberOfLines(0);
  addSubview(subtitle_);

  scroll_ = std::make_shared<ui::ScrollView>();
  scroll_->setDebugName("styleGrid");
  grid_ = std::make_shared<ui::declarative::LazyVGrid>(std::move(columns), kRowSpacing, allStyles().size(),
                                                       [this](std::size_t index) { return makeCard(index); });
  scroll_->addSubview(grid_);
  // Cards are built as their rows scroll into sight.
  scroll_->onScroll = [grid = std::weak_ptr(grid_)](ui::ScrollView&) {
    if (auto g = grid.lock()) g->setNeedsLayout();
  };
  addSubview(scroll_);
}

std::shared_ptr<ui::View> StyleSelectionPage::makeCard(std::size_t index) {
  const MapStyle& style = allStyles().at(index);
  // The closure keeps its own copy of the binding and the index, and looks the style up again when
  // tapped.
  auto select = [binding = selectedStyle_, index] { binding.set(allStyles().at(index)); };
  // Ids come from the one catalogue build that allStyles keeps, so within a run a matching id
  // means the same entry as the current selection.
  return std::make_shared<OnboardingStyleCard>(style, style.id == selectedStyle_.get().id, select);
}

std::shared_ptr<OnboardingStyleCard> StyleSelectionPage::card(std::size_t index) const {
  // Null while the grid has not built that item, or if the item is not a card.
  return std::dynamic_pointer_cast<OnboardingStyleCard>(grid_->item(index));
}

void StyleSelectionPage::selectionChanged() {
  const auto selected = selectedStyle_.get().id;
  for (std::size_t i = 0; i < grid_->itemCount(); ++i) {
    // Unbuilt cards are skipped; makeCard reads the current selection when it builds them later.
    if (auto c = card(i)) c->setSelected(c->style().id == selected);
  }
}

void StyleSelectionPage::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  const double w = b.width();
  double y = kHeaderTop;
  iconClip_->setFrame(ui::Rect::make((w - kIconSide) / 2, y, kIconSide, kIconSide));
  y += kIconSide + kHeaderSpacing;
  const double titleHeight = title_->intrinsicHeightForWidth(w);
  title_->setFrame(ui::Rect::make(0, y, w, titleHeight));
  y += titleHeight + kHeaderSpacing;
  // Clamped so that a view narrower than 80 gives a zero width rather than a negative one.
  const double subtitleWidth = std::max(0.0, w - 2 * kSubtitlePadding);
  const double subtitleHeight = subtitle_->intrinsicHeightForWidth(subtitleWidth);
  subtitle_->setFrame(ui::Rect::make(kSubtitlePadding, y, subtitleWidth, subtitleHeight));
  y += subtitleHeight + kSectionSpacing;

  // The scroll view and the spacer below it are equally flexible: they share what is left.
  const double left = std::max(0.0, b.height() - y - kSectionSpacing);
  // Example: a height of 844 with the scroll view starting at y = 336 leaves 478, so the scroll
  // view is 239 high.
  scroll_->setFrame(ui::Rect::make(0, y, w, left / 2));
  const double gridWidth = std::max(0.0, w - 2 * kGridPadding);
  grid_->setFrame(ui::Rect::make(kGridPadding, 0, gridWidth, grid_->intrinsicHeightForWidth(gridWidth)));
  // The content is as tall as the whole grid, so it scrolls once the grid is taller than the
  // scroll view's share.
  scroll_->setContentSize({w, grid_->frame().height()});
}

}  // namespace vendrosk
