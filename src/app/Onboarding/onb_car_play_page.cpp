/*
 * Builds and lays out the car-screen page: a framed 16:9 picture, a row pairing a car symbol with
 * a one-line title, a subtitle and a continue button, each tied to its own visibility state
 * through showWhen. When the view gains a window, didMoveToWindow turns those four states on with
 * growing delays. Losing the window only records the change, so a later arrival runs the reveals
 * again. layoutSubviews places the button first and works out everything above it from the
 * button's top.
 */
#include "app/Onboarding/onb_car_play_page.h"

#include <algorithm>

#include "app/Onboarding/onboarding_page_kit.h"
#include "platform/foundation/localized_string.h"
#include "platform/render/image.h"

namespace vendrosk {

namespace {
// Width over height of the picture, so a 320-point-wide picture is 180 points tall.
constexpr double kAspect = 16.0 / 9.0;
constexpr double kSymbolSize = 22, kRowSpacing = 12, kGapBelowScreenshot = 36, kSubtitleTopPadding = 12;
}  // namespace

OnbCarPlayPage::OnbCarPlayPage(std::function<void()> onContinue) {
  setDebugName("carPlayPage");
  setBackgroundColor(ui::Color::black());
  screenshot_ = std::make_shared<OnbScreenshotFrame>(
      std::vector<std::string>{"onboarding_carplay", "western"}, 18, kAspect);
  carSymbol_ =
      std::make_shared<ui::ImageView>(ui::Image::symbol("car.fill", kSymbolSize, ui::FontWeight::bold));
  carSymbol_->setTintColor(ui::Color::white());
  titleLabel_ = onboarding::pageText("onb_carplay_title", onboarding::rounded(30, ui::FontWeight::heavy));
  // One line keeps the row's height to a single line of text; a title wider than the row is
  // narrowed in layoutSubviews instead of wrapping.
  titleLabel_->setNumberOfLines(1);
  titleRow_->addSubview(carSymbol_);
  titleRow_->addSubview(titleLabel_);
  subtitle_ =
      onboarding::pageText("onb_carplay_subtitle", ui::Font::system(16, ui::FontWeight::medium), 0.75);
  button_ =
      std::make_shared<OnbPrimaryButton>(foundation::localizedString("onb_continue"), std::move(onContinue));
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{screenshot_, titleRow_, subtitle_, button_})
    addSubview(view);

  onboarding::showWhen(imageVisible, screenshot_, 0.94);
  onboarding::showWhen(titleVisible, titleRow_, 0.97);
  onboarding::showWhen(subtitleVisible, subtitle_);
  onboarding::showWhen(buttonVisible, button_);
}

void OnbCarPlayPage::didMoveToWindow() {
  const bool onScreen = window() != nullptr;
  // Calls that bring no change of window state do nothing, so the reveals run once per arrival
  // rather than on every call.
  if (onScreen == onScreen_) return;
  onScreen_ = onScreen;
  if (!onScreen) return;
  onboarding::reveal(imageVisible, 0);
  onboarding::reveal(titleVisible, 0.12);
  onboarding::reveal(subtitleVisible, 0.24);
  onboarding::reveal(buttonVisible, 0.36);
}

void OnbCarPlayPage::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  const double buttonHeight = button_->intrinsicContentSize().height;
  // The value returned is used as the button's top, the lower edge of the space shared by the
  // picture, title row and subtitle.
  const double buttonTop = onboarding::placeAbove(*button_, b, b.maxY() - 60, 28, buttonHeight);

  // The picture keeps 16:9 inside 360 × 240 and the width offered.
  double width = std::min(b.width(), kMaxScreenshotWidth);
  double height = width / kAspect;
  if (height > kMaxScreenshotHeight) {
    height = kMaxScreenshotHeight;
    width = height * kAspect;
  }
  const ui::Size title = titleLabel_->intrinsicContentSize();
  const double rowHeight = std::max(title.height, kSymbolSize);
  // The subtitle is measured at the width left by 28 points on each side, and its 12-point top
  // padding is counted into the block; the padding is taken back out when the frame is set below.
  const double subtitleHeight = subtitle_->intrinsicHeightForWidth(b.width() - 56) + kSubtitleTopPadding;
  const double block = height + kGapBelowScreenshot + rowHeight + subtitleHeight;
  // The two flexible spacers share what is left.
  const double top = b.minY() + std::max(0.0, (buttonTop - b.minY() - block) / 2);

  screenshot_->setFrame(ui::Rect::make(b.midX() - width / 2, top, width, height));
  const double rowTop = top + height + kGapBelowScreenshot;
  // The title is narrowed so the symbol, the spacing and the title fit the view's width; the row
  // is then centred as one unit.
  const double titleWidth = std::min(title.width, b.width() - kSymbolSize - kRowSpacing);
  const double rowWidth = kSymbolSize + kRowSpacing + titleWidth;
  titleRow_->setFrame(ui::Rect::make(b.midX() - rowWidth / 2, rowTop, rowWidth, rowHeight));
  // These frames are in the row's own coordinates, and each is centred vertically within the row
  // height.
  carSymbol_->setFrame(ui::Rect::make(0, (rowHeight - kSymbolSize) / 2, kSymbolSize, kSymbolSize));
  titleLabel_->setFrame(
      ui::Rect::make(kSymbolSize + kRowSpacing, (rowHeight - title.height) / 2, titleWidth, title.height));
  subtitle_->setFrame(ui::Rect::make(b.minX() + 28, rowTop + rowHeight + kSubtitleTopPadding, b.width() - 56,
                                     subtitleHeight - kSubtitleTopPadding));
}

}  // namespace vendrosk
