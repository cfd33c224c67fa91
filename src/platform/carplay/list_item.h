#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/image.h"

namespace carplay {

// What a list row shows at its trailing edge.
enum class ListItemAccessoryType { none, disclosureIndicator };

// The user info most producers attach to a list item: values keyed by text.
using UserInfoDictionary = std::map<std::string, std::any>;

// One row of a list on the car screen. Shared: templates and their delegates hold the same item.
class ListItem {
 public:
  ListItem(std::string text, std::optional<std::string> detailText, ui::ImagePtr image = nullptr,
           ui::ImagePtr accessoryImage = nullptr,
           ListItemAccessoryType accessoryType = ListItemAccessoryType::none)
      : text_(std::move(text)),
        detailText_(std::move(detailText)),
        image_(std::move(image)),
        accessoryImage_(std::move(accessoryImage)),
        accessoryType_(accessoryType) {}

  const std::string& text() const { return text_; }
  const std::optional<std::string>& detailText() const { return detailText_; }
  const ui::ImagePtr& image() const { return image_; }
  const ui::ImagePtr& accessoryImage() const { return accessoryImage_; }
  ListItemAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(ListItemAccessoryType type) { accessoryType_ = type; }

  // Anything the producer wants back when the row is chosen; empty by default.
  const std::any& userInfo() const { return userInfo_; }
  void setUserInfo(std::any info) { userInfo_ = std::move(info); }

 private:
  std::string text_;
  std::optional<std::string> detailText_;
  ui::ImagePtr image_;
  ui::ImagePtr accessoryImage_;
  ListItemAccessoryType accessoryType_;
  std::any userInfo_;
};

using ListItemPtr = std::shared_ptr<ListItem>;

}  // namespace carplay
