#pragma once

#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

enum class StackAlignment { fill, leading, center, trailing };
enum class StackDistribution { fill, fillEqually };

// Lines its arranged subviews up along an axis with fixed spacing. Hidden arranged views take
// no space. Without constraints on its own size it is exactly as large as its content.
class StackView : public View {
 public:
  StackView() = default;
  explicit StackView(std::vector<std::shared_ptr<View>> arranged);

  LayoutAxis axis() const { return axis_; }
  void setAxis(LayoutAxis axis);
  double spacing() const { return spacing_; }
  void setSpacing(double spacing);
  // Placement across the axis (top = leading, bottom = trailing for horizontal stacks).
  StackAlignment alignment() const { return alignment_; }
  void setAlignment(StackAlignment alignment);
  StackDistribution distribution() const { return distribution_; }
  void setDistribution(StackDistribution distribution);

  const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
  void addArrangedSubview(const std::shared_ptr<View>& view);
  // Index clamped to the arranged count; the view also becomes a subview.
  void insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index);
  // Stops arranging the view; it stays a subview (removeFromSuperview removes it from both).
  void removeArrangedSubview(const std::shared_ptr<View>& view);

  bool placesSubviewsItself() const override { return true; }
  Size intrinsicContentSize() const override;
  double intrinsicHeightForWidth(double width) const override;
  void layoutSubviews() override;
  void didRemoveSubview(View& subview) override;

 private:
  // Sizes of the visible arranged views for a cross-axis length (nullopt: their own).
  std::vector<std::pair<View*, Size>> measure(std::optional<double> crossLength) const;
  Size contentSize(std::optional<double> crossLength) const;
  void changed();

  LayoutAxis axis_ = LayoutAxis::horizontal;
  double spacing_ = 0;
  StackAlignment alignment_ = StackAlignment::fill;
  StackDistribution distribution_ = StackDistribution::fill;
  std::vector<std::shared_ptr<View>> arranged_;
};

}  // namespace ui
