// Sharing the map as a picture: the map without the screen's controls, with a small themed
// caption card, written as a PNG to the temporary folder and offered through the share sheet.
#include "app/MapScreen/advanced_view_controller.h"
#include "app/MapScreen/shared_picture_name.h"
#include "app/MapScreen/theme_font.h"
#include "app/Styles/style_catalogue.h"
#include "kits/analytics/analytics.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/paths.h"
#include "platform/ui/activity_view_controller.h"
#include "platform/ui/renderer.h"

namespace vendrosk {

namespace {

constexpr double kCaptionFontSize = 18;
constexpr double kCardInset = 16;   // from the left and bottom edges of the picture
constexpr double kCardPadding = 8;  // between the caption and the card's edge
constexpr double kCardFillAlpha = 0.85;
constexpr double kCardBorderWidth = 2;

std::string appDisplayName() {
  for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
    if (auto value = foundation::Bundle::main().infoValue(key)) {
      if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    }
  }
  return "Vendrosk";
}

// Hides the overlays that exist for as long as it lives, then gives each its own hidden flag back,
// whatever happens in between.
class OverlaysHidden {
 public:
  explicit OverlaysHidden(std::initializer_list<std::shared_ptr<ui::View>> overlays) {
    for (const auto& overlay : overlays) {
      if (!overlay) continue;
      noted_.emplace_back(overlay, overlay->isHidden());
      overlay->setHidden(true);
    }
  }
  ~OverlaysHidden() {
    for (const auto& [overlay, wasHidden] : noted_) overlay->setHidden(wasHidden);
  }
  OverlaysHidden(const OverlaysHidden&) = delete;
  OverlaysHidden& operator=(const OverlaysHidden&) = delete;

 private:
  std::vector<std::pair<std::shared_ptr<ui::View>, bool>> noted_;
};

}  // namespace

void AdvancedViewController::tappedShareButton() {
  shareScreenshot();
}

void AdvancedViewController::shareScreenshot() {
  analytics::Analytics::logEvent("share_screenshot_tapped");
  auto snapshot = renderMapSnapshot();
  const std::string appName = appDisplayName();
  const MapStyle* style = styleWithURL(currentStyleURL_);
  const std::string styleName = style ? style->name : "Default";
  auto captioned = captionSnapshot(snapshot, styleName, appName);
  if (!captioned) return;  // a screen without size has no picture to share

  std::vector<ui::ActivityItem> items;
  const auto file = writeSharedImage(*captioned, appName, styleName);
  if (file) {
    items.emplace_back(*file);
  } else {
    items.emplace_back(captioned);
  }
  auto sheet = std::make_shared<ui::ActivityViewController>(std::move(items));
  // The file is only the sheet's to offer: once the sheet is done with it, it goes, so that the
  // temporary folder does not fill with every picture ever shared.
  if (file) {
    sheet->setCompletionHandler([file = *file] {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    });
  }
  if (auto* popover = sheet->popoverPresentationController()) {
    popover->sourceView = shareButton;
    popover->sourceRect = shareButton ? shareButton->bounds() : ui::Rect{};
  }
  present(sheet, true);
}

ui::ImagePtr AdvancedViewController::renderMapSnapshot() {
  auto& root = view();
  const OverlaysHidden hidden({buttonStackView, searchBarContainer, actionButtonsStack, stylePillView,
                               centerCursorView, hudView, carPlayIndicatorView});
  root->layoutIfNeeded();
  return ui::ImageRenderer(root->bounds().size, displayEnvironment().scale())
      .image([&](ui::GraphicsContext& context) { ui::drawHierarchy(*root, context); });
}

ui::ImagePtr AdvancedViewController::captionSnapshot(const ui::ImagePtr& snapshot,
                                                     const std::string& styleName,
                                                     const std::string& appName) const {
  if (!snapshot) return nullptr;
  const StyleTheme& theme = currentTheme();
  const std::string caption = styleName + " \u00B7 " + appName;
  const ui::Font font = themeFont(theme, kCaptionFontSize, ui::FontWeight::bold);
  const ui::Size text = ui::measureText(caption, font);
  const ui::Size size = snapshot->size();
  const ui::Rect card = ui::Rect::make(kCardInset, size.height - text.height - 2 * kCardInset,
                                       text.width + 2 * kCardPadding, text.height + 2 * kCardPadding);
  return ui::ImageRenderer(size, snapshot->scale()).image([&](ui::GraphicsContext& context) {
    context.drawImage(*snapshot, ui::Point{0, 0});
    const ui::Path pill = ui::Path::roundedRect(card, card.height() / 2);
    context.fill(pill, theme.uiBackgroundColor.withAlpha(kCardFillAlpha));
    context.stroke(pill, theme.uiBorderColor, ui::StrokeStyle{.width = kCardBorderWidth});
    context.drawText(caption, font, theme.uiAccentColor,
                     ui::Point{card.minX() + kCardPadding, card.minY() + kCardPadding});
  });
}

std::optional<std::filesystem::path> AdvancedViewController::writeSharedImage(
    const ui::Image& image, const std::string& appName, const std::string& styleName) const {
  const std::vector<std::uint8_t> png = image.pngData();
  if (png.empty()) return std::nullopt;
  const auto file =
      foundation::paths::temporaryDirectory() /
      sharedPictureFileName(appName, styleName, foundation::Date::now(), foundation::UUID::random());
  // The temporary folder holds nothing worth waiting for the disk over.
  if (!foundation::writeFileAtomically(file, png, nullptr, foundation::WriteDurability::atomicOnly))
    return std::nullopt;
  return file;
}

}  // namespace vendrosk
