/*
 * Builds the full-screen style picker and plays its entry animation. The constructor makes the
 * dimmed backdrop with its header shade, then buildHeader and buildCards create the header row and
 * one card per entry of allStyles(). Every part starts transparent and offset. Two State observers
 * tie visibility to animation: headerVisible drives the backdrop and header, and visibleIndices
 * drives each card. The first time the view reaches a window, revealPicker sets headerVisible and,
 * after kRevealCardsDelay, revealAllCards adds every index, so the cards animate in one after
 * another. layoutSubviews frames every part by hand within the safe area.
 */
#include "app/MapScreen/fullscreen_style_picker_view.h"

#include <algorithm>

#include "app/Styles/style_catalogue.h"
#include "platform/foundation/localized_string.h"
#include "platform/foundation/main_queue.h"
#include "platform/render/image.h"
#include "platform/ui/declarative/animation_presets.h"
#include "platform/ui/declarative/shapes.h"
#include "platform/ui/declarative/spring_animation.h"
#include "platform/ui/declarative/tap_gesture.h"

namespace vendrosk {

namespace {

constexpr double kHeaderSide = 20, kHeaderTop = 60, kHeaderBottom = 18;
// A hidden header sits 16 points above its place and slides down as it appears.
constexpr double kHeaderOffset = -16;
// A hidden card sits 60 points to the right of its place.
constexpr double kCardOffset = 60;
constexpr double kCardSpacing = 12;
constexpr double kColumnSide = 20, kColumnBottom = 60;
// The map screen's head-up display and style pill lie right under the title: over the backdrop
// the header's band darkens them until nothing of them reads behind it, then fades out below.
constexpr double kHeaderShadeOpacity = 0.92;
// The height of the gradient that fades the shade out below the header.
constexpr double kHeaderShadeFade = 28;

// The header row lets taps through where it shows nothing: they reach the backdrop.
class HeaderRow : public ui::View {
 public:
  ui::View* hitTest(ui::Point point) override {
    ui::View* hit = View::hitTest(point);
    // A hit on the row itself, not on the title or close button, returns null, so hit-testing
    // moves on to the views beneath it, such as the backdrop.
    return hit == this ? nullptr : hit;
  }
};

ui::AnimationTiming backdropAnimation() {
  return ui::declarative::easeOut(0.25);
}
ui::AnimationTiming headerAnimation() {
  return ui::declarative::spring(0.4, 0.8);
}
ui::AnimationTiming cardAnimation(int index) {
  // Card i waits kStaggerDelay × i seconds, so the card at index 3 starts 0.15 s after the first.
  return ui::declarative::delayed(ui::declarative::spring(0.5, 0.78),
                                  FullscreenStylePickerView::kStaggerDelay * index);
}

ui::AffineTransform headerTransform(bool visible) {
  return ui::AffineTransform::translation(0, visible ? 0 : kHeaderOffset);
}
ui::AffineTransform cardTransform(bool visible) {
  return ui::AffineTransform::translation(visible ? 0 : kCardOffset, 0);
}

}  // namespace

FullscreenStylePickerView::FullscreenStylePickerView(std::string currentStyleURL_, const StyleTheme& theme_,
                                                     std::function<void(const std::string&)> onSelect_,
                                                     std::function<void()> onDismiss_)
    : currentStyleURL(std::move(currentStyleURL_)),
      theme(theme_),
      onSelect(std::move(onSelect_)),
      onDismiss(std::move(onDismiss_)) {
  setDebugName("stylePicker");
  backdrop_ = std::make_shared<ui::View>();
  backdrop_->setDebugName("stylePickerBackdrop");
  backdrop_->setBackgroundColor(ui::Color::black().withAlpha(kDimmingOpacity));
  backdrop_->setAlpha(0);
  // The picker holds its own actions; the backdrop's tap reads them through a plain link, as
  // the backdrop lives no longer than the picker.
  ui::declarative::onTapGesture(*backdrop_, [this] {
    // An empty onDismiss makes the tap do nothing.
    if (onDismiss) onDismiss();
  });
  addSubview(backdrop_);
  // Part of the backdrop: it fades in with it, and a tap on it is a tap on the backdrop.
  const ui::Color shade = ui::Color::black().withAlpha(kHeaderShadeOpacity);
  headerShade_ = std::make_shared<ui::View>();
  headerShade_->setDebugName("stylePickerHeaderShade");
  headerShade_->setBackgroundColor(shade);
  headerShade_->setUserInteractionEnabled(false);
  backdrop_->addSubview(headerShade_);
  // The gradient runs from the shade's colour to fully transparent, top to bottom, so the shade
  // has no hard lower edge.
  headerShadeFade_ = std::make_shared<ui::declarative::LinearGradientView>(
      std::vector<ui::Color>{shade, shade.withAlpha(0)}, ui::declarative::UnitPoint::top(),
      ui::declarative::UnitPoint::bottom());
  headerShadeFade_->setUserInteractionEnabled(false);
  backdrop_->addSubview(headerShadeFade_);

  buildHeader();
  buildCards();

  // Registered after every part is built, because both handlers use the backdrop, the header and
  // the cards.
  headerVisible.observe([this](bool visible) { headerVisibilityChanged(visible); });
  visibleIndices.observe([this](const std::set<int>& visible) { cardVisibilityChanged(visible); });
}

void FullscreenStylePickerView::buildHeader() {
  header_ = std::make_shared<HeaderRow>();
  header_->setDebugName("stylePickerHeader");
  header_->setAlpha(0);
  header_->setTransform(headerTransform(false));

  titleLabel_ = std::make_shared<ui::Label>(foundation::localizedString("map_styles_title"));
  titleLabel_->setFont(ui::Font::system(30, ui::FontWeight::heavy, ui::FontDesign::rounded));
  titleLabel_->setTextColor(ui::Color::white());
  header_->addSubview(titleLabel_);

  closeButton_ = ui::Button::make(ui::ButtonType::custom);
  closeButton_->setDebugName("stylePickerCloseButton");
  closeButton_->setImage(ui::Image::symbol("xmark.circle.fill", 30));
  closeButton_->setTintColor(ui::Color::white().withAlpha(0.85));
  closeButton_->addTarget(ui::ControlEvent::touchUpInside, [this](ui::Control&) {
    if (onDismiss) onDismiss();
  });
  header_->addSubview(closeButton_);
  addSubview(header_);
}

void FullscreenStylePickerView::buildCards() {
  column_ = std::make_shared<ui::declarative::VerticalScrollStack>(
      kCardSpacing, ui::EdgeInsets{0, kColumnSide, kColumnBottom, kColumnSide}, true);
  column_->setDebugName("stylePickerColumn");
  const auto& styles = allStyles();
  for (std::size_t i = 0; i < styles.size(); ++i) {
    const MapStyle& style = styles[i];
    // A card is selected only when its style's URL equals currentStyleURL exactly; if none match,
    // no card shows as active.
    auto card = std::make_shared<FullscreenStyleCard>(style, style.url == currentStyleURL,
                                                      theme.uiAccentColor, [this, url = style.url] {
                                                        if (onSelect) onSelect(url);
                                                      });
    card->setAlpha(0);
    card->setTransform(cardTransform(false));
    column_->addArrangedView(card);
    cards_.push_back(card);
  }
  // Tracks which cards are shown, so cardVisibilityChanged animates only the cards whose state
  // changed.
  shownCards_.assign(cards_.size(), false);
  addSubview(column_);
}

void FullscreenStylePickerView::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  // The backdrop reaches under every safe area; header and cards keep inside it.
  backdrop_->setFrame(b);
  const ui::Rect safe = b.inset(safeAreaInsets());
  const ui::Size title = titleLabel_->intrinsicContentSize();
  const ui::Size close = closeButton_->intrinsicContentSize();
  // The row is as tall as its taller item: a 36-point title beside a 30-point button gives a
  // 36-point row and a header of 60 + 36 + 18 = 114.
  const double rowHeight = std::max(title.height, close.height);
  const double headerHeight = kHeaderTop + rowHeight + kHeaderBottom;
  // Frames are set outside any running animation, so they jump into place instead of animating
  // along with the reveal.
  ui::performWithoutAnimation([&] {
    header_->setFrame(ui::Rect::make(safe.minX(), safe.minY(), safe.width(), headerHeight));
    const double rowMid = kHeaderTop + rowHeight / 2;
    closeButton_->setFrame(ui::Rect::make(safe.width() - kHeaderSide - close.width, rowMid - close.height / 2,
                                          close.width, close.height));
    // The title's width is capped so it ends 8 points before the close button.
    titleLabel_->setFrame(
        ui::Rect::make(kHeaderSide, rowMid - title.height / 2,
                       std::min(title.width, closeButton_->frame().minX() - 8 - kHeaderSide), title.height));
    column_->setFrame(ui::Rect::make(safe.minX(), safe.minY() + headerHeight, safe.width(),
                                     std::max(0.0, safe.height() - headerHeight)));
    const double shadeBottom = safe.minY() + headerHeight;
    // The shade starts at the very top of the view, over the top safe-area inset, and ends at the
    // header's bottom edge.
    headerShade_->setFrame(ui::Rect::make(0, 0, b.width(), shadeBottom));
    headerShadeFade_->setFrame(ui::Rect::make(0, shadeBottom, b.width(), kHeaderShadeFade));
  });
}

void FullscreenStylePickerView::didMoveToWindow() {
  // Reveals only once: later moves between windows, or removal (when window is null), do not
  // replay the animation.
  if (appeared_ || !window()) return;
  appeared_ = true;
  revealPicker();
}

void FullscreenStylePickerView::revealPicker() {
  headerVisible.set(true);
  // A weak link means a picker removed before the delay ends is neither kept alive nor revealed.
  std::weak_ptr<ui::View> weak = weak_from_this();
  foundation::MainQueue::main().asyncAfter(kRevealCardsDelay, [weak] {
    // The cast is valid because the weak pointer came from this picker.
    if (auto self = std::static_pointer_cast<FullscreenStylePickerView>(weak.lock())) self->revealAllCards();
  });
}

void FullscreenStylePickerView::revealAllCards() {
  for (int i = 0; i < static_cast<int>(cards_.size()); ++i) {
    // Indices are added one at a time. cardVisibilityChanged skips cards already shown, so each
    // update starts at most the new card's animation.
    auto indices = visibleIndices.get();
    indices.insert(i);
    visibleIndices.set(indices);
  }
}

void FullscreenStylePickerView::headerVisibilityChanged(bool visible) {
  // The backdrop eases in over 0.25 s while the header springs, and the two run side by side.
  ui::animate(backdropAnimation(), [&] { backdrop_->setAlpha(visible ? 1 : 0); });
  ui::animate(headerAnimation(), [&] {
    header_->setAlpha(visible ? 1 : 0);
    header_->setTransform(headerTransform(visible));
  });
}

void FullscreenStylePickerView::cardVisibilityChanged(const std::set<int>& visible) {
  for (int i = 0; i < static_cast<int>(cards_.size()); ++i) {
    const bool shown = visible.contains(i);
    // Unchanged cards are skipped, so setting the same set again does not restart their
    // animations.
    if (shown == shownCards_[i]) continue;
    shownCards_[i] = shown;
    const auto& card = cards_[i];
    // The delay depends only on the card's index, so the stagger holds even when several indices
    // change in one update.
    ui::animate(cardAnimation(i), [&] {
      card->setAlpha(shown ? 1 : 0);
      card->setTransform(cardTransform(shown));
    });
  }
}

}  // namespace vendrosk
