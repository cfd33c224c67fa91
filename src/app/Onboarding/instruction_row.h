#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vendrosk {

// One line of the instructions page: a white symbol in a 32-wide column, then a title with its
// description below it, both starting at the same leading edge and wrapping as needed. The row
// spans the width it gets.
class InstructionRow : public ui::View {
 public:
  static constexpr double kIconColumnWidth = 32;
  static constexpr double kSpacing = 16;

  InstructionRow(std::string icon, std::string title, std::string description);

  const std::string& icon() const { return icon_; }
  const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }
  const std::shared_ptr<ui::Label>& descriptionLabel() const { return description_; }

  double intrinsicHeightForWidth(double width) const override;
  void layoutSubviews() override;

 private:
  // Width the texts may take in a row `width` wide (the trailing spacer keeps its minimum).
  static double textWidth(double width);
  double textHeight(double width) const;

  std::string icon_;
  std::shared_ptr<ui::ImageView> iconView_;
  std::shared_ptr<ui::Label> title_;
  std::shared_ptr<ui::Label> description_;
};

}  // namespace vendrosk
