#pragma once

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace ui::declarative {

// How a navigation title is shown: large under the bar (automatic at the root), or small and
// centred in the bar.
enum class TitleDisplayMode { automatic, inlineTitle };

// A navigation container showing one content view under a navigation bar that carries the
// content's title and its trailing toolbar item.
class NavigationStack : public View {
 public:
  static constexpr double kBarHeight = 56;
  static constexpr double kLargeTitleHeight = 52;
  static constexpr double kBarMargin = 16;

  explicit NavigationStack(std::shared_ptr<View> content);

  const std::shared_ptr<View>& content() const { return content_; }
  void setContent(std::shared_ptr<View> content);

  void setNavigationTitle(std::string title);
  const std::string& navigationTitle() const { return titleLabel_->text(); }
  void setTitleDisplayMode(TitleDisplayMode mode);
  TitleDisplayMode titleDisplayMode() const { return mode_; }
  // The item at the bar's trailing edge (null: none).
  void setTrailingToolbarItem(std::shared_ptr<View> item);
  const std::shared_ptr<View>& trailingToolbarItem() const { return trailing_; }

  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<View> content_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<View> trailing_;
  TitleDisplayMode mode_ = TitleDisplayMode::automatic;
};

}  // namespace ui::declarative
