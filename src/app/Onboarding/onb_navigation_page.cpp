/*
 * Builds the route page: a picture, or a gradient, inside a background container that the zoom
 * scales, the shared picture shade, a shadowed title, a subtitle and a continue button. The
 * bgScale observer applies the scale to the container. didMoveToWindow sets bgScale to the zoomed
 * value inside a repeat-forever ease-in-out animation when the page arrives, and removes the
 * container's animations when it leaves. Layout stacks the button, subtitle and title upward from
 * the bottom, as on the artwork page.
 */
#include "app/Onboarding/onb_navigation_page.h"

#include "app/Onboarding/onb_hero_page.h"
#include "app/Onboarding/onboarding_page_kit.h"
#include "app/Onboarding/onboarding_palette.h"
#include "platform/foundation/localized_string.h"
#include "platform/ui/declarative/animation_presets.h"
#include "platform/ui/declarative/cached_shadow.h"
#include "platform/ui/declarative/shapes.h"

namespace vendrosk {

namespace {
constexpr double kSpacing = 16;
}

OnbNavigationPage::OnbNavigationPage(std::function<void()> onContinue) {
  setDebugName("navigationPage");
  ui::ImagePtr image = ui::Image::named("onboarding_western_route");
  if (!image) image = ui::Image::named("western");
  if (image) {
    picture_ = std::make_shared<ui::ImageView>(image);
    picture_->setContentMode(ui::ContentMode::scaleAspectFill);
    // The picture sits inside background_, so the scale set on the container enlarges the picture
    // or the gradient while the shade above it stays unscaled.
    background_->addSubview(picture_);
  } else {
    background_->addSubview(std::make_shared<ui::declarative::LinearGradientView>(
        onboarding::missingPictureGradient(), ui::declarative::UnitPoint::topLeading(),
        ui::declarative::UnitPoint::bottomTrailing()));
  }
  shade_ = makePictureShade();
  titleLabel_ = onboarding::pageText("onb_nav_title", onboarding::rounded(32, ui::FontWeight::heavy));
  // The title may take up to three lines and may shrink to 70% of its font size to fit the width.
  titleLabel_->setNumberOfLines(3);
  titleLabel_->setAdjustsFontSizeToFitWidth(true);
  titleLabel_->setMinimumScaleFactor(0.7);
  title_ = std::make_shared<ui::declarative::CachedShadowView>(titleLabel_, ui::Color::black(), 0.7, 12,
                                                               ui::Size{0, 4});
  subtitle_ = onboarding::pageText("onb_nav_subtitle", ui::Font::system(16, ui::FontWeight::medium), 0.85);
  button_ =
      std::make_shared<OnbPrimaryButton>(foundation::localizedString("onb_continue"), std::move(onContinue));
  for (const auto& view :
       std::vector<std::shared_ptr<ui::View>>{background_, shade_, title_, subtitle_, button_})
    addSubview(view);

  onboarding::showWhen(titleVisible, title_, 0.97);
  onboarding::showWhen(subtitleVisible, subtitle_);
  onboarding::showWhen(buttonVisible, button_);
  // The transform scales about the container's centre, so the picture grows outward on all sides
  // while its frame stays under the safe area.
  bgScale.observe(
      [this](double scale) { background_->setTransform(ui::AffineTransform::scale(scale, scale)); });
}

void OnbNavigationPage::didMoveToWindow() {
  const bool onScreen = window() != nullptr;
  if (onScreen == onScreen_) return;
  onScreen_ = onScreen;
  if (!onScreen) {
    background_->removeAllAnimations();  // the zoom ends with the page
    return;
  }
  onboarding::reveal(titleVisible, 0);
  onboarding::reveal(subtitleVisible, 0.12);
  onboarding::reveal(buttonVisible, 0.24);
  ui::declarative::withAnimation(ui::declarative::repeatForever(ui::declarative::easeInOut(kZoomDuration)),
                                 [this] { bgScale.set(kZoomedScale); });
}

void OnbNavigationPage::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  const ui::Rect screen = onboarding::underSafeArea(*this);
  background_->setFrame(screen);
  // Frames here are in the container's coordinates, so the picture or gradient fills the container
  // from its origin.
  for (const auto& view : background_->subviews()) view->setFrame(ui::Rect{{0, 0}, screen.size});
  shade_->setFrame(screen);

  const double buttonHeight = button_->intrinsicContentSize().height;
  double top = onboarding::placeAbove(*button_, b, b.maxY() - 60, 28, buttonHeight);
  // The same pattern of spacing, spacer and spacing leaves 16 + 16 + 16 = 48 points between the
  // button's top and the subtitle's bottom.
  top -= kSpacing + 16 + kSpacing;
  top = onboarding::placeAbove(*subtitle_, b, top, 28, subtitle_->intrinsicHeightForWidth(b.width() - 56));
  // The title uses a 16-point inset and is measured at width − 32, so it is wider than the
  // subtitle, which has 28 points on each side.
  onboarding::placeAbove(*title_, b, top - kSpacing, 16,
                         titleLabel_->intrinsicHeightForWidth(b.width() - 32));
}

}  // namespace vendrosk
