#pragma once

#include <filesystem>
#include <variant>
#include <vector>

#include "platform/render/image.h"
#include "platform/ui/view_controller.h"

namespace ui {

// Something offered to share: a file, or an image.
using ActivityItem = std::variant<std::filesystem::path, ImagePtr>;

// The share sheet: a popover (its anchor set through popoverPresentationController()) where the
// window it is presented in is a pad's; elsewhere a sheet at medium and large heights.
class ActivityViewController : public ViewController {
 public:
  explicit ActivityViewController(std::vector<ActivityItem> items);

  const std::vector<ActivityItem>& activityItems() const { return items_; }
  void loadView() override;

 private:
  std::vector<ActivityItem> items_;
};

}  // namespace ui
