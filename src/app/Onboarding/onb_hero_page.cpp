/*
 * Builds the artwork page: at construction it collects whichever numbered style pictures the
 * bundle holds and stacks one image view per picture, only the first opaque, under a shade and a
 * dark top band, then binds the title, subtitle and button to their visibility states.
 * currentIndex decides through an observer which picture is opaque, and advanceCarousel steps it
 * with wrap-around. didMoveToWindow reveals the texts and starts the timers on arrival and stops
 * every timer on departure, so the pictures change only while the page is on screen.
 * makePictureShade is also used by the navigation page.
 */
#include "app/Onboarding/onb_hero_page.h"

#include "app/Onboarding/onboarding_page_kit.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/localized_string.h"
#include "platform/ui/declarative/animation_presets.h"
#include "platform/ui/declarative/cached_shadow.h"

namespace vendrosk {

namespace {
constexpr double kSpacing = 22, kTopBandHeight = 120;
constexpr double kTitleHiddenScale = 0.97;
}  // namespace

std::shared_ptr<ui::View> makePictureShade() {
  return std::make_shared<ui::declarative::LinearGradientView>(
      std::vector<ui::Color>{ui::Color::black().withAlpha(0.05), ui::Color::black().withAlpha(0.45),
                             ui::Color::black().withAlpha(0.92)},
      ui::declarative::UnitPoint::top(), ui::declarative::UnitPoint::bottom());
}

std::vector<std::string> OnbHeroPage::heroImageNames() {
  std::vector<std::string> names;
  // Gaps are skipped, so a position in the result need not match the picture's number: with only
  // style_1 and style_3 present the result is {"style_1", "style_3"}.
  for (int n = 1; n <= kHighestArtworkNumber; ++n) {
    const std::string name = "style_" + std::to_string(n);
    if (ui::Image::named(name)) names.push_back(name);
  }
  return names;
}

OnbHeroPage::OnbHeroPage(std::function<void()> onContinue) : images_(heroImageNames()) {
  setDebugName("heroPage");
  artworkLayer_->setClipsToBounds(true);
  // The gradient is added only when there are no pictures; artwork_ then stays empty and the index
  // observer changes nothing.
  if (images_.empty()) {
    fallback_ = std::make_shared<ui::declarative::LinearGradientView>(
        std::vector<ui::Color>{ui::Color::rgba(0.05, 0.05, 0.05), ui::Color::rgba(0.15, 0.15, 0.15)},
        ui::declarative::UnitPoint::topLeading(), ui::declarative::UnitPoint::bottomTrailing());
    artworkLayer_->addSubview(fallback_);
  }
  for (std::size_t i = 0; i < images_.size(); ++i) {
    auto view = std::make_shared<ui::ImageView>(ui::Image::named(images_[i]));
    view->setContentMode(ui::ContentMode::scaleAspectFill);
    // Only the first picture starts opaque, which matches currentIndex's starting value of 0
    // without waiting for the observer.
    view->setAlpha(i == 0 ? 1 : 0);
    artworkLayer_->addSubview(view);
    artwork_.push_back(view);
  }
  shade_ = makePictureShade();
  topBand_ = std::make_shared<ui::declarative::LinearGradientView>(
      std::vector<ui::Color>{ui::Color::black().withAlpha(0.7), ui::Color::clear()},
      ui::declarative::UnitPoint::top(), ui::declarative::UnitPoint::bottom());

  titleLabel_ = onboarding::pageText("onb_hero_title", onboarding::rounded(44, ui::FontWeight::heavy));
  // The label is wrapped in a cached shadow view; that wrapper is what gets added, faded and
  // placed, while titleLabel_ is kept for measuring.
  title_ = std::make_shared<ui::declarative::CachedShadowView>(titleLabel_, ui::Color::black(), 0.65, 12,
                                                               ui::Size{0, 4});
  subtitle_ =
      onboarding::pageText("onb_hero_subtitle", onboarding::rounded(17, ui::FontWeight::medium), 0.85);
  button_ =
      std::make_shared<OnbPrimaryButton>(foundation::localizedString("onb_hero_cta"), std::move(onContinue));
  // The order sets the stacking: artwork at the bottom, then the shade and the top band, then the
  // texts and the button on top.
  for (const auto& view :
       std::vector<std::shared_ptr<ui::View>>{artworkLayer_, shade_, topBand_, title_, subtitle_, button_})
    addSubview(view);

  onboarding::showWhen(titleVisible, title_, kTitleHiddenScale);
  onboarding::showWhen(subtitleVisible, subtitle_);
  onboarding::showWhen(buttonVisible, button_);
  // Every view's alpha is set on each change; a change made inside withAnimation becomes a
  // cross-fade between the old picture and the new one.
  currentIndex.observe([this](int index) {
    for (std::size_t i = 0; i < artwork_.size(); ++i)
      artwork_[i]->setAlpha(static_cast<int>(i) == index ? 1 : 0);
  });
}

void OnbHeroPage::didMoveToWindow() {
  const bool onScreen = window() != nullptr;
  if (onScreen == onScreen_) return;
  onScreen_ = onScreen;
  if (!onScreen) {
    // This cancels both the pending first change and the repeating timer. currentIndex is not
    // reset, so on a later arrival the carousel resumes from the current picture after a new 1.5 s
    // wait.
    timers_.stopAll();
    return;
  }
  onboarding::reveal(titleVisible, 0);
  onboarding::reveal(subtitleVisible, 0.12);
  onboarding::reveal(buttonVisible, 0.24);
  startCarousel();
}

void OnbHeroPage::startCarousel() {
  // With zero or one picture no timers start, which also keeps the modulo in advanceCarousel from
  // dividing by zero.
  if (images_.size() < 2) return;
  timers_.after(kCarouselStart, [this] {
    ui::declarative::withAnimation(ui::declarative::easeInOut(kCrossFade), [this] { advanceCarousel(); });
    // The repeating timer is set up only after the first change, so the later changes come every
    // 4.5 s counted from that first one.
    timers_.every(kCarouselInterval, [this] {
      ui::declarative::withAnimation(ui::declarative::easeInOut(kCrossFade), [this] { advanceCarousel(); });
    });
  });
}

void OnbHeroPage::advanceCarousel() {
  // With three pictures the index steps 0, 1, 2, and then (2 + 1) % 3 brings it back to 0.
  currentIndex.set((currentIndex.get() + 1) % static_cast<int>(images_.size()));
}

void OnbHeroPage::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  const ui::Rect screen = onboarding::underSafeArea(*this);
  artworkLayer_->setFrame(screen);
  // Each child of the artwork layer, the fallback gradient included, fills the layer from its
  // origin, because these frames are in the layer's coordinates.
  for (const auto& view : artworkLayer_->subviews()) view->setFrame(ui::Rect{{0, 0}, screen.size});
  shade_->setFrame(screen);
  topBand_->setFrame(ui::Rect::make(screen.minX(), screen.minY(), screen.width(), kTopBandHeight));

  const double buttonHeight = button_->intrinsicContentSize().height;
  double top = onboarding::placeAbove(*button_, b, b.maxY() - 60, 28, buttonHeight);
  // For example, a button top of 700 puts the subtitle's bottom at 700 − 60 = 640.
  top -= kSpacing + 16 + kSpacing;  // the 16-point spacer between subtitle and button
  // The subtitle has a 36-point inset on each side and is measured at that width (width − 72); the
  // title above it has 28 points on each side.
  top = onboarding::placeAbove(*subtitle_, b, top, 36, subtitle_->intrinsicHeightForWidth(b.width() - 72));
  onboarding::placeAbove(*title_, b, top - kSpacing, 28,
                         titleLabel_->intrinsicHeightForWidth(b.width() - 56));
}

}  // namespace vendrosk
