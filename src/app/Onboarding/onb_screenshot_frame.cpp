/*
 * Builds a framed screenshot. The constructor shows the first candidate the bundle has an image
 * for, aspect-filled, or, when none resolves, a dark gradient with a faint photo symbol and the
 * first candidate's name as caption. Either content sits in a rounded clip with a thin white
 * outline, which is wrapped in a soft white shadow and then a black one. Only the outer shadow is
 * added to this view. layoutSubviews fits that chain to the aspect ratio and places the content
 * inside it.
 */
#include "app/Onboarding/onb_screenshot_frame.h"

#include <algorithm>

#include "app/Onboarding/onboarding_palette.h"
#include "platform/render/image.h"

namespace vendrosk {

namespace {
constexpr double kSymbolSize = 36, kCaptionSize = 11, kStackSpacing = 6;
}

// Names are tried in list order and the first that resolves to an image wins; an empty list or no
// match gives nullopt.
std::optional<std::string> OnbScreenshotFrame::firstExistingAsset(
    const std::vector<std::string>& candidates) {
  for (const auto& name : candidates)
    if (ui::Image::named(name)) return name;
  return std::nullopt;
}

OnbScreenshotFrame::OnbScreenshotFrame(std::vector<std::string> assetCandidates, double cornerRadius,
                                       double aspect)
    : aspect_(aspect) {
  setDebugName("screenshotFrame");
  const auto found = firstExistingAsset(assetCandidates);
  if (auto image = found ? ui::Image::named(*found) : nullptr) {
    screenshot_ = std::make_shared<ui::ImageView>(image);
    screenshot_->setContentMode(ui::ContentMode::scaleAspectFill);
    content_->addSubview(screenshot_);
  } else {
    gradient_ = std::make_shared<ui::declarative::LinearGradientView>(
        onboarding::missingPictureGradient(), ui::declarative::UnitPoint::topLeading(),
        ui::declarative::UnitPoint::bottomTrailing());
    symbol_ = std::make_shared<ui::ImageView>(ui::Image::symbol("photo.fill", kSymbolSize));
    symbol_->setTintColor(ui::Color::white().withAlpha(0.35));
    // An empty candidate list leaves the caption blank instead of reading front() of an empty
    // vector.
    caption_ = std::make_shared<ui::Label>(assetCandidates.empty() ? std::string() : assetCandidates.front());
    caption_->setFont(ui::Font::system(kCaptionSize, ui::FontWeight::medium, ui::FontDesign::monospaced));
    caption_->setTextColor(ui::Color::white().withAlpha(0.45));
    caption_->setTextAlignment(ui::TextAlignment::center);
    content_->addSubview(gradient_);
    content_->addSubview(symbol_);
    content_->addSubview(caption_);
  }
  clip_ = ui::declarative::clipShape(content_, cornerRadius);
  clip_->layer().setBorderWidth(1);
  clip_->layer().setBorderColor(ui::Color::white().withAlpha(0.18));
  // The black shadow is cast from the frame with its white glow.
  whiteShadow_ = std::make_shared<ui::declarative::CachedShadowView>(clip_, ui::Color::white(), 0.18, 24,
                                                                     ui::Size{0, 10});
  // Black wraps white, and white wraps the clip, so framing the outermost view positions the whole
  // chain.
  blackShadow_ = std::make_shared<ui::declarative::CachedShadowView>(whiteShadow_, ui::Color::black(), 0.7,
                                                                     16, ui::Size{0, 12});
  addSubview(blackShadow_);
}

ui::Rect OnbScreenshotFrame::fittedFrame() const {
  const ui::Rect b = bounds();
  // A zero or negative aspect has no fitted size, so the frame then fills the whole bounds.
  if (aspect_ <= 0) return b;
  // Width is capped by whichever side binds first. In 300×400 bounds with aspect 0.5, min(300,
  // 200) gives a frame 200 wide and 400 high, centred horizontally.
  const double width = std::min(b.width(), b.height() * aspect_);
  const double height = width / aspect_;
  return ui::Rect::make(b.midX() - width / 2, b.midY() - height / 2, width, height);
}

void OnbScreenshotFrame::layoutSubviews() {
  View::layoutSubviews();
  blackShadow_->setFrame(fittedFrame());
  // The content lives in the clip's own coordinates, so it starts at the origin with the fitted
  // size.
  const ui::Rect inner{{0, 0}, fittedFrame().size};
  if (screenshot_) screenshot_->setFrame(inner);
  // Only the placeholder has a gradient, symbol and caption to lay out.
  if (!gradient_) return;
  gradient_->setFrame(inner);
  const double captionHeight = caption_->intrinsicContentSize().height;
  // Symbol and caption are centred vertically as one block. With a 14-point caption the stack is
  // 36 + 6 + 14 = 56, so it starts 28 above the middle.
  const double stack = kSymbolSize + kStackSpacing + captionHeight;
  const double top = inner.midY() - stack / 2;
  symbol_->setFrame(ui::Rect::make(inner.midX() - kSymbolSize / 2, top, kSymbolSize, kSymbolSize));
  caption_->setFrame(ui::Rect::make(0, top + kSymbolSize + kStackSpacing, inner.width(), captionHeight));
}

}  // namespace vendrosk
