/*
 * Builds the desktop share sheet and carries out its two actions. loadView picks the first usable
 * item and shows it with its name, a status label and two buttons in a SharePanelView; the buttons
 * reach the controller through a weak pointer. saveToPictures reads or encodes the picture and
 * writes it under the first free numbered name in the pictures folder. Each outcome goes through
 * showStatus. Dismissal runs the completion handler once, from viewDidDisappear.
 */
#include "platform/ui/activity_view_controller.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/paths.h"
#include "platform/graphics/system_colors.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/system_colors.h"

namespace ui {

namespace {

constexpr double kMargin = 16;
constexpr Size kPreviewSize{100, 160};
constexpr double kButtonHeight = 50;
constexpr double kStatusHeight = 34;  // two lines of the status font
// Enough numbered names for any folder a person keeps; past that something else is wrong.
constexpr int kMaxNumberedNames = 10000;
const Color kFailureColor = kSystemRed;
const Color kNoteColor = Color::rgba(0.75, 0.75, 0.78, 1);

// The picture the sheet is about: the first file or image item.
const ActivityItem* pictureItem(const std::vector<ActivityItem>& items) {
  for (const auto& item : items) {
    // An image item holding a null ImagePtr is skipped. A path item is taken as it is, even if the
    // file is gone.
    if (auto* image = std::get_if<ImagePtr>(&item); image && !*image) continue;
    return &item;
  }
  return nullptr;
}

std::string displayName(const ActivityItem& item) {
  if (auto* path = std::get_if<std::filesystem::path>(&item)) return path->filename().string();
  return "Picture";
}

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only bad() counts as failure; the end-of-file state left by reading to the end does not.
  if (in.bad()) return std::nullopt;
  return bytes;
}

// "name.png", then "name (2).png", "name (3).png", ...
std::filesystem::path numberedName(const std::filesystem::path& name, int number) {
  if (number == 1) return name;
  // A name without an extension, such as "scan", becomes "scan (2)".
  return name.stem().string() + " (" + std::to_string(number) + ")" + name.extension().string();
}

// Lays the sheet's parts out in whatever frame it is shown: the picture at the top left, its
// name and the status line beside it, the two actions full width below.
class SharePanelView : public View {
 public:
  SharePanelView(const Rect& frame, std::shared_ptr<ImageView> preview, std::shared_ptr<Label> name,
                 std::shared_ptr<Label> status, std::shared_ptr<Button> save, std::shared_ptr<Button> close)
      : View(frame),
        preview_(std::move(preview)),
        name_(std::move(name)),
        status_(std::move(status)),
        save_(std::move(save)),
        close_(std::move(close)) {
    // All five parts become subviews here; layoutSubviews only moves them.
    for (const auto& part :
         std::initializer_list<std::shared_ptr<View>>{preview_, name_, status_, save_, close_})
      addSubview(part);
  }

  void layoutSubviews() override {
    View::layoutSubviews();
    const double width = bounds().width(), top = 28;
    preview_->setFrame(Rect::make(kMargin, top, kPreviewSize.width, kPreviewSize.height));
    // The text column starts right of the picture, at 132 points. A frame narrower than that gives
    // it zero width rather than a negative one.
    const double textX = kMargin * 2 + kPreviewSize.width, textWidth = std::max(0.0, width - textX - kMargin);
    name_->setFrame(Rect::make(textX, top, textWidth, name_->intrinsicHeightForWidth(textWidth)));
    // The status runs the full width under the picture: saved names and reasons are long.
    const double fullWidth = std::max(0.0, width - 2 * kMargin);
    const double statusTop = top + kPreviewSize.height + 10;
    status_->setFrame(Rect::make(kMargin, statusTop, fullWidth, kStatusHeight));
    // With top at 28, the status starts at 198, the save button at 242 and close at 304, so the
    // parts end 354 points down.
    const double buttonsTop = statusTop + kStatusHeight + 10;
    save_->setFrame(Rect::make(kMargin, buttonsTop, fullWidth, kButtonHeight));
    close_->setFrame(Rect::make(kMargin, buttonsTop + kButtonHeight + 12, fullWidth, kButtonHeight));
  }

 private:
  std::shared_ptr<ImageView> preview_;
  std::shared_ptr<Label> name_, status_;
  std::shared_ptr<Button> save_, close_;
};

std::shared_ptr<Button> actionButton(const std::string& title, const char* name, Color background) {
  auto button = std::make_shared<Button>();
  button->setTitle(title);
  button->setTitleColor(Color::white());
  button->titleLabel()->setFont(Font::system(17, FontWeight::semibold));
  button->setBackgroundColor(background);
  button->layer().setCornerRadius(12);
  button->setDebugName(name);
  return button;
}

}  // namespace

ActivityViewController::ActivityViewController(std::vector<ActivityItem> items) : items_(std::move(items)) {
  setModalPresentationStyle(ModalPresentationStyle::popover);
  popoverPresentationController()->adaptiveSheet.detents = {SheetDetent::medium, SheetDetent::large};
}

void ActivityViewController::loadView() {
  const ActivityItem* item = pictureItem(items_);
  ImagePtr picture;
  // With no usable item, the preview is empty, the name is blank and Save is disabled.
  if (item) {
    if (auto* image = std::get_if<ImagePtr>(item)) {
      picture = *image;
    } else {
      // A path item is decoded only for the preview; saving copies the file's own bytes.
      picture = Image::fromPngFile(std::get<std::filesystem::path>(*item).string());
    }
  }
  auto preview = std::make_shared<ImageView>(picture);
  preview->setContentMode(ContentMode::scaleAspectFit);
  preview->setDebugName("sharedPicturePreview");

  auto name = std::make_shared<Label>(item ? displayName(*item) : std::string());
  name->setFont(Font::system(15, FontWeight::semibold));
  name->setNumberOfLines(3);
  name->setDebugName("sharedFileNameLabel");

  // Kept in a member so showStatus can update it while the sheet is shown.
  statusLabel_ = std::make_shared<Label>();
  statusLabel_->setFont(Font::system(13));
  statusLabel_->setNumberOfLines(2);
  statusLabel_->setTextColor(kNoteColor);
  statusLabel_->setDebugName("shareStatusLabel");

  auto save = actionButton("Save to Pictures", kSaveButtonName, kSystemBlue);
  save->setEnabled(item != nullptr);
  auto close = actionButton("Close", kCloseButtonName, Color::rgba(0.23, 0.23, 0.25, 1));
  // The buttons hold the controller only weakly, so a tap after it is gone does nothing.
  std::weak_ptr<ViewController> weak = weak_from_this();
  save->addTarget(ControlEvent::touchUpInside, [weak](Control&) {
    if (auto self = weak.lock()) std::static_pointer_cast<ActivityViewController>(self)->saveToPictures();
  });
  close->addTarget(ControlEvent::touchUpInside, [weak](Control&) {
    if (auto self = weak.lock()) std::static_pointer_cast<ActivityViewController>(self)->close();
  });

  // The panel starts at the display's bounds and lays its parts out in whatever frame it ends up
  // with.
  auto root = std::make_shared<SharePanelView>(displayEnvironment().bounds(), preview, name, statusLabel_,
                                               save, close);
  root->setBackgroundColor(kDarkSheetGrey);
  setView(root);
}

bool ActivityViewController::saveToPictures() {
  const ActivityItem* item = pictureItem(items_);
  if (!item) {
    showStatus("Nothing to save", true);
    return false;
  }
  auto folder = foundation::paths::picturesDirectory();
  if (!folder) {
    showStatus("Could not save: no Pictures folder (HOME is not set)", true);
    return false;
  }
  std::optional<std::vector<std::uint8_t>> bytes;
  // Image items keep this name; path items replace it with the file's own.
  std::filesystem::path name = "Picture.png";
  if (auto* path = std::get_if<std::filesystem::path>(item)) {
    bytes = readFile(*path);
    name = path->filename();
    if (!bytes) {
      showStatus("Could not save: " + name.string() + " can no longer be read", true);
      return false;
    }
  } else {
    // pictureItem never returns a null image, so there is always an image to encode; empty bytes
    // mean encoding failed.
    bytes = std::get<ImagePtr>(*item)->pngData();
    if (bytes->empty()) {
      showStatus("Could not save: the picture could not be encoded", true);
      return false;
    }
  }
  // Tries name, name (2) and so on up to 10000. A write that fails only because the name is taken
  // moves on to the next number; any other failure stops at once.
  for (int number = 1; number <= kMaxNumberedNames; ++number) {
    const auto target = *folder / numberedName(name, number);
    std::string error;
    bool taken = false;
    if (foundation::writeNewFileAtomically(target, *bytes, &error, &taken)) {
      savedFiles_.push_back(target);
      showStatus("Saved to Pictures as " + target.filename().string(), false);
      return true;
    }
    if (!taken) {
      showStatus("Could not save: " + error, true);
      return false;
    }
  }
  showStatus("Could not save: every name for " + name.string() + " is taken", true);
  return false;
}

void ActivityViewController::close() {
  dismiss(true);
}

void ActivityViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  // std::exchange clears the handler before running it, so a later disappearance does not run it
  // again.
  if (auto done = std::exchange(completion_, nullptr)) done();
}

void ActivityViewController::showStatus(std::string message, bool failed) {
  statusMessage_ = std::move(message);
  lastSaveFailed_ = failed;
  // Before loadView the message is only stored, because the label does not exist yet.
  if (!statusLabel_) return;
  statusLabel_->setText(statusMessage_);
  statusLabel_->setTextColor(failed ? kFailureColor : kNoteColor);
}

}  // namespace ui
