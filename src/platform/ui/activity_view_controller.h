#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/render/image.h"
#include "platform/ui/view_controller.h"

namespace ui {

class Label;

// Something offered to share: a file, or an image.
using ActivityItem = std::variant<std::filesystem::path, ImagePtr>;

// The share sheet: a popover (its anchor set through popoverPresentationController()) where the
// window it is presented in is a pad's; elsewhere a sheet at medium and large heights. On the
// desktop it shows the shared picture small with its file name, and offers two actions: "Save to
// Pictures" (a copy in the user's pictures folder, never over an existing file) and "Close".
class ActivityViewController : public ViewController {
 public:
  explicit ActivityViewController(std::vector<ActivityItem> items);

  const std::vector<ActivityItem>& activityItems() const { return items_; }

  // "Save to Pictures": copies the shared picture into the pictures folder under its own name,
  // or the first free numbered name ("name (2).png") when that is taken; an image item is saved
  // as "Picture.png". Every tap saves another copy. On failure nothing is lost: the shared file,
  // the folder and the sheet stay as they were, and the sheet's line says why. Returns success.
  bool saveToPictures();
  // "Close": the sheet goes away.
  void close();

  // Runs once when the sheet has gone, closed or swiped away, as the system's sheet reports
  // that it is done with its items.
  void setCompletionHandler(std::function<void()> handler) { completion_ = std::move(handler); }
  void viewDidDisappear(bool animated) override;

  // The copies saved so far, in order, and the message the sheet shows about the last save
  // (empty before the first).
  const std::vector<std::filesystem::path>& savedFiles() const { return savedFiles_; }
  const std::string& statusMessage() const { return statusMessage_; }
  bool lastSaveFailed() const { return lastSaveFailed_; }

  void loadView() override;

  static constexpr const char* kSaveButtonName = "saveToPicturesButton";
  static constexpr const char* kCloseButtonName = "closeShareSheetButton";

 private:
  void showStatus(std::string message, bool failed);

  std::vector<ActivityItem> items_;
  std::vector<std::filesystem::path> savedFiles_;
  std::string statusMessage_;
  bool lastSaveFailed_ = false;
  std::shared_ptr<Label> statusLabel_;
  std::function<void()> completion_;
};

}  // namespace ui
