#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/declarative/cached_shadow.h"
#include "platform/ui/declarative/shapes.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vendrosk {

// A screenshot from the bundle in a rounded, outlined and shadowed frame of a fixed aspect
// ratio, fitted inside the space it is given: the first candidate image that exists, cropped to
// the frame, or a grey placeholder with a photo symbol captioned with the first candidate.
class OnbScreenshotFrame : public ui::View {
 public:
  OnbScreenshotFrame(std::vector<std::string> assetCandidates, double cornerRadius, double aspect);

  // The first candidate the bundle has an image for.
  static std::optional<std::string> firstExistingAsset(const std::vector<std::string>& candidates);

  double aspect() const { return aspect_; }
  // The picture shown, or null when the placeholder is drawn.
  const std::shared_ptr<ui::ImageView>& screenshotView() const { return screenshot_; }
  // The placeholder's caption (null while a screenshot is shown).
  const std::shared_ptr<ui::Label>& placeholderCaption() const { return caption_; }
  // The rounded clip (outlined) and the two shadows around it, inner first.
  const std::shared_ptr<ui::declarative::WrapperView>& clip() const { return clip_; }
  const std::shared_ptr<ui::declarative::CachedShadowView>& innerShadow() const { return whiteShadow_; }
  const std::shared_ptr<ui::declarative::CachedShadowView>& outerShadow() const { return blackShadow_; }
  // The frame of the picture inside this view: the largest of the aspect ratio that fits.
  ui::Rect fittedFrame() const;

  void layoutSubviews() override;

 private:
  double aspect_;
  std::shared_ptr<ui::View> content_ = std::make_shared<ui::View>();
  std::shared_ptr<ui::ImageView> screenshot_;
  std::shared_ptr<ui::Label> caption_;
  std::shared_ptr<ui::ImageView> symbol_;
  std::shared_ptr<ui::View> gradient_;
  std::shared_ptr<ui::declarative::WrapperView> clip_;
  std::shared_ptr<ui::declarative::CachedShadowView> whiteShadow_;
  std::shared_ptr<ui::declarative::CachedShadowView> blackShadow_;
};

}  // namespace vendrosk
