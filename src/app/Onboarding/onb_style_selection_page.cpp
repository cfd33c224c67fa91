/*
 * Lays out a header, a pager of style cards and a start button, and keeps the pager's middle card
 * in sync with the flow's selected style through scrollPositionID. From system version 17 a
 * ScrollPositionPager is bound to that state; earlier systems use a PagedTabView whose selection
 * binding reads and writes the same state. Every change of the state moves whichever pager exists
 * and writes the style at that index to the bound selection. Coming on screen first jumps to the
 * currently selected style without animation, then fades the header and content in.
 */
#include "app/Onboarding/onb_style_selection_page.h"

#include <algorithm>

#include "app/Onboarding/onboarding_page_kit.h"
#include "platform/foundation/localized_string.h"
#include "platform/ui/animation.h"
#include "platform/ui/declarative/system_version.h"
#include "platform/ui/haptics.h"

namespace vendrosk {

namespace {
constexpr double kHeaderTop = 50, kHeaderBottom = 16, kHeaderSpacing = 8;
constexpr double kButtonBottom = 34, kButtonTop = 8, kTabPagePadding = 24;
constexpr double kPeekScale = 0.88, kPeekOpacity = 0.5;
}  // namespace

// Width is a fixed share of the space. Height is a share of the space, capped at a square
// thumbnail plus the name panel. For example, 400×800 gives 312 wide and min(752, 408) = 408 high.
ui::Size OnbStyleSelectionPage::cardSize(ui::Size space) {
  const double width = space.width * kCardWidthFraction;
  return {width, std::min(space.height * kCardHeightFraction, width + kPanelHeight)};
}

OnbStyleSelectionPage::OnbStyleSelectionPage(std::vector<MapStyle> styles,
                                             ui::declarative::Binding<MapStyle> selectedStyle,
                                             std::function<void()> onStart)
    : styles_(std::move(styles)), selectedStyle_(std::move(selectedStyle)) {
  setDebugName("styleSelectionPage");
  setBackgroundColor(ui::Color::black());
  title_ = onboarding::pageText("onb_style_title", onboarding::rounded(30, ui::FontWeight::heavy));
  subtitle_ = onboarding::pageText("onb_style_subtitle", ui::Font::system(15, ui::FontWeight::medium), 0.7);
  header_->addSubview(title_);
  header_->addSubview(subtitle_);

  for (const auto& style : styles_)
    cards_.push_back(std::make_shared<OnbVerticalStyleCard>(style, kPanelHeight));
  // The reader reports its size, and placePager sizes the pager and cards from it.
  reader_ = std::make_shared<ui::declarative::GeometryReader>([this](ui::Size size) { placePager(size); });
  if (ui::declarative::systemMajorVersion() >= kScrollPositionSystemVersion) {
    scrollPager_ = std::make_shared<ui::declarative::ScrollPositionPager>();
    scrollPager_->setDebugName("stylePager");
    scrollPager_->setSpacing(kCardSpacing);
    // The items are the cards in style order, so a scroll position is an index into styles_.
    scrollPager_->setItems({cards_.begin(), cards_.end()});
    scrollPager_->bindScrollPosition(scrollPositionID.binding());
    // The card resting in the middle keeps full scale and opacity; any other phase draws at 0.88
    // scale and 0.5 opacity.
    scrollPager_->setScrollTransition([](ui::declarative::ScrollTransitionPhase phase) {
      return phase.isIdentity() ? ui::declarative::ScrollTransitionEffect{1, 1}
                                : ui::declarative::ScrollTransitionEffect{kPeekScale, kPeekOpacity};
    });
    reader_->addSubview(scrollPager_);
  } else {
    tabPager_ = std::make_shared<ui::declarative::PagedTabView>();
    tabPager_->setDebugName("stylePager");
    // Each card gets its own page view so it can be centred inside a full tab page.
    for (const auto& card : cards_) {
      auto page = std::make_shared<ui::View>();
      page->addSubview(card);
      tabPages_.push_back(page);
    }
    tabPager_->setPages(tabPages_);
    // The tab view's selection stands for the optional position, none reading as 0.
    ui::declarative::State<std::optional<int>> position = scrollPositionID;
    tabPager_->bindSelection(
        ui::declarative::Binding<int>([position] { return position.get().value_or(0); },
                                      [position](const int& value) mutable { position.set(value); }));
    reader_->addSubview(tabPager_);
  }
  button_ =
      std::make_shared<OnbPrimaryButton>(foundation::localizedString("onb_style_cta"), std::move(onStart));
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{header_, reader_, button_}) addSubview(view);

  // Header and content start hidden and are revealed separately when the page appears.
  onboarding::showWhen(headerVisible, header_);
  onboarding::showWhen(contentVisible, reader_);
  onboarding::showWhen(contentVisible, button_);
  // Not run for the initial value: the state starts as none and only changes from there.
  scrollPositionID.observe([this](const std::optional<int>& position) {
    // Pushing the state back into the scroll pager keeps the two in step when the position is set
    // from code, as revealStyleSelection does.
    if (scrollPager_) scrollPager_->setScrollPosition(position);
    // The tab pager only takes a concrete index, so a position of none leaves its selection as it
    // is.
    if (tabPager_ && position) tabPager_->setSelection(*position);
    selectStyleAtPosition(position);
  });
}

void OnbStyleSelectionPage::selectStyleAtPosition(std::optional<int> position) {
  // An absent or out-of-range position is ignored, so it triggers no haptic and no write.
  if (!position || *position < 0 || *position >= static_cast<int>(styles_.size())) return;
  ui::ImpactFeedbackGenerator(ui::ImpactStyle::soft).impactOccurred();
  selectedStyle_.set(styles_[static_cast<std::size_t>(*position)]);
}

void OnbStyleSelectionPage::didMoveToWindow() {
  const bool onScreen = window() != nullptr;
  // Only changes of window membership count. Leaving just records the change, so the next arrival
  // runs the reveal again.
  if (onScreen == onScreen_) return;
  onScreen_ = onScreen;
  if (onScreen) revealStyleSelection();
}

void OnbStyleSelectionPage::revealStyleSelection() {
  const auto selectedId = selectedStyle_.get().id;
  const auto found =
      std::find_if(styles_.begin(), styles_.end(), [&](const MapStyle& s) { return s.id == selectedId; });
  // If the selected style is not in the list, the pager starts on the first card.
  const int position = found == styles_.end() ? 0 : static_cast<int>(found - styles_.begin());
  // Setting the position without animation makes the pager start on that card instead of scrolling
  // to it. The observer then also selects that style.
  ui::performWithoutAnimation([&] { scrollPositionID.set(position); });
  onboarding::reveal(headerVisible, 0);
  // The pager and button follow the header by 0.14 s.
  onboarding::reveal(contentVisible, 0.14);
}

void OnbStyleSelectionPage::placePager(ui::Size space) {
  const ui::Size card = cardSize(space);
  const ui::Rect all{{0, 0}, space};
  if (scrollPager_) {
    scrollPager_->setFrame(all);
    scrollPager_->setItemSize(card);
    // Side margins of half the leftover width put the current card in the middle, with its
    // neighbours peeking in at the edges.
    scrollPager_->setContentMargin((space.width - card.width) * 0.5);
  }
  if (tabPager_) {
    tabPager_->setFrame(all);
    // Each page is the whole tab view: the card sits in its middle.
    const double width = std::min(card.width, std::max(0.0, space.width - 2 * kTabPagePadding));
    for (const auto& view : cards_)
      view->setFrame(
          ui::Rect::make((space.width - width) / 2, (space.height - card.height) / 2, width, card.height));
  }
}

void OnbStyleSelectionPage::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  const double titleHeight = title_->intrinsicContentSize().height;
  // The subtitle wraps within the width less 24 points on each side, matching its frame below.
  const double subtitleHeight = subtitle_->intrinsicHeightForWidth(b.width() - 48);
  const double headerHeight = titleHeight + kHeaderSpacing + subtitleHeight;
  header_->setFrame(ui::Rect::make(b.minX(), b.minY() + kHeaderTop, b.width(), headerHeight));
  title_->setFrame(ui::Rect::make(0, 0, b.width(), titleHeight));
  subtitle_->setFrame(ui::Rect::make(24, titleHeight + kHeaderSpacing, b.width() - 48, subtitleHeight));

  const double buttonHeight = button_->intrinsicContentSize().height;
  // The button sits 34 points above the bottom with 28 points of side padding; its top edge bounds
  // the pager.
  const double buttonTop = onboarding::placeAbove(*button_, b, b.maxY() - kButtonBottom, 28, buttonHeight);
  const double pagerTop = b.minY() + kHeaderTop + headerHeight + kHeaderBottom;
  // The pager fills the gap between the header and 8 points above the button, clamped to zero when
  // the space is too small.
  reader_->setFrame(
      ui::Rect::make(b.minX(), pagerTop, b.width(), std::max(0.0, buttonTop - kButtonTop - pagerTop)));
}

}  // namespace vendrosk
