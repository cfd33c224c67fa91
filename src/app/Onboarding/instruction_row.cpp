/*
 * Lays out one instruction row by hand. The icon sits in a fixed 32-wide column centred
 * vertically, and the title and description stack to its right, centred as one block. textWidth is
 * shared by intrinsicHeightForWidth and layoutSubviews, so the height reported to the page and the
 * frames set here wrap at the same width.
 */
#include "app/Onboarding/instruction_row.h"

#include <algorithm>

#include "platform/render/image.h"

namespace vendrosk {

namespace {
constexpr double kTextSpacing = 4;
// The least a spacer shrinks to between two views of a row.
constexpr double kSpacerMinimum = 8;
}  // namespace

InstructionRow::InstructionRow(std::string icon, std::string title, std::string description)
    : icon_(std::move(icon)) {
  iconView_ = std::make_shared<ui::ImageView>(ui::Image::symbol(icon_, 24, ui::FontWeight::regular));
  iconView_->setContentMode(ui::ContentMode::center);
  iconView_->setTintColor(ui::Color::white());
  addSubview(iconView_);

  title_ = std::make_shared<ui::Label>(std::move(title));
  title_->setFont(ui::Font::system(16, ui::FontWeight::semibold));
  title_->setTextColor(ui::Color::white());
  title_->setNumberOfLines(0);
  addSubview(title_);

  description_ = std::make_shared<ui::Label>(std::move(description));
  description_->setFont(ui::Font::system(14, ui::FontWeight::regular));
  description_->setTextColor(ui::Color::white().withAlpha(0.7));
  description_->setNumberOfLines(0);
  addSubview(description_);
}

double InstructionRow::textWidth(double width) {
  // A row 311 wide leaves 311 - 32 - 32 - 8 = 239 for text; a row narrower than 72 gives 0 instead
  // of a negative width.
  return std::max(0.0, width - kIconColumnWidth - 2 * kSpacing - kSpacerMinimum);
}

double InstructionRow::textHeight(double width) const {
  const double w = textWidth(width);
  return title_->intrinsicHeightForWidth(w) + kTextSpacing + description_->intrinsicHeightForWidth(w);
}

double InstructionRow::intrinsicHeightForWidth(double width) const {
  // The row is as tall as the taller of the icon and the text block.
  return std::max(iconView_->intrinsicContentSize().height, textHeight(width));
}

void InstructionRow::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  const double iconHeight = iconView_->intrinsicContentSize().height;
  iconView_->setFrame(ui::Rect::make(0, b.midY() - iconHeight / 2, kIconColumnWidth, iconHeight));

  const double maxWidth = textWidth(b.width());
  const double x = kIconColumnWidth + kSpacing;
  const double titleHeight = title_->intrinsicHeightForWidth(maxWidth);
  const double descriptionHeight = description_->intrinsicHeightForWidth(maxWidth);
  // The text block is centred as a whole, so in a row taller than the text both labels move down
  // together.
  double y = b.midY() - textHeight(b.width()) / 2;
  title_->setFrame(
      ui::Rect::make(x, y, std::min(maxWidth, title_->intrinsicContentSize().width), titleHeight));
  y += titleHeight + kTextSpacing;
  description_->setFrame(ui::Rect::make(x, y, std::min(maxWidth, description_->intrinsicContentSize().width),
                                        descriptionHeight));
}

}  // namespace vendrosk
