#include "platform/ui/activity_view_controller.h"

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace ui {

ActivityViewController::ActivityViewController(std::vector<ActivityItem> items) : items_(std::move(items)) {
  setModalPresentationStyle(ModalPresentationStyle::popover);
  popoverPresentationController()->adaptiveSheet.detents = {SheetDetent::medium, SheetDetent::large};
}

void ActivityViewController::loadView() {
  auto root = std::make_shared<View>(displayEnvironment().bounds());
  root->setBackgroundColor(Color::rgba(0.11, 0.11, 0.12, 1));
  // A preview of what is shared: the image, or the file's name.
  double y = 24;
  for (auto& item : items_) {
    if (auto* image = std::get_if<ImagePtr>(&item); image && *image) {
      auto preview = std::make_shared<ImageView>(*image);
      preview->setContentMode(ContentMode::scaleAspectFit);
      preview->setFrame(Rect::make(16, y, 80, 80));
      root->addSubview(preview);
      y += 88;
    } else if (auto* path = std::get_if<std::filesystem::path>(&item)) {
      auto name = std::make_shared<Label>(path->filename().string());
      name->setFrame(Rect::make(16, y, root->bounds().width() - 32, 22));
      root->addSubview(name);
      y += 30;
    }
  }
  setView(root);
}

}  // namespace ui
