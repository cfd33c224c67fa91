/*
 * Builds and lays out the instructions page by hand. The constructor makes the header symbol and
 * title, one InstructionRow per entry in kInstructions, and a white get-started view whose tap
 * recognizer calls onComplete. layoutSubviews stacks the header and rows down from the top, while
 * the control is placed from the bottom edge without reference to the rows above it.
 */
#include "app/Onboarding/instructions_page.h"

#include <algorithm>

#include "platform/foundation/localized_string.h"
#include "platform/render/image.h"
#include "platform/ui/gesture_recognizer.h"

namespace vendrosk {

namespace {
constexpr double kSectionSpacing = 40;
constexpr double kHeaderTop = 80, kHeaderSpacing = 16;
constexpr double kRowSpacing = 24;
constexpr double kControlPaddingY = 16, kControlCornerRadius = 12;

struct Instruction {
  const char* icon;
  const char* titleKey;
  const char* descriptionKey;
};
// Four entries, matching the size of rows_; each holds a symbol name and the localisation keys for
// its title and description.
constexpr std::array<Instruction, 4> kInstructions{{
    {"hand.point.up.left.fill", "instruction_long_press_title", "instruction_long_press_description"},
    {"paintbrush.fill", "instruction_style_title", "instruction_style_description"},
    {"location.fill", "instruction_location_title", "instruction_location_description"},
    {"car.fill", "instruction_carplay_title", "instruction_carplay_description"},
}};
}  // namespace

InstructionsPage::InstructionsPage(std::function<void()> onComplete) {
  symbol_ = std::make_shared<ui::ImageView>(ui::Image::symbol("hand.tap.fill", 60, ui::FontWeight::regular));
  symbol_->setContentMode(ui::ContentMode::center);
  symbol_->setTintColor(ui::Color::white());
  addSubview(symbol_);

  title_ = std::make_shared<ui::Label>(foundation::localizedString("instructions_title"));
  title_->setFont(ui::Font::system(28, ui::FontWeight::bold, ui::FontDesign::rounded));
  title_->setTextColor(ui::Color::white());
  title_->setTextAlignment(ui::TextAlignment::center);
  title_->setNumberOfLines(0);
  addSubview(title_);

  // rows_[i] is assigned by index, which holds only because kInstructions and rows_ both have 4
  // elements.
  for (std::size_t i = 0; i < kInstructions.size(); ++i) {
    const auto& instruction = kInstructions[i];
    rows_[i] =
        std::make_shared<InstructionRow>(instruction.icon, foundation::localizedString(instruction.titleKey),
                                         foundation::localizedString(instruction.descriptionKey));
    addSubview(rows_[i]);
  }

  // A tap target rather than a button: it shows no pressed state.
  getStarted_ = std::make_shared<ui::View>();
  getStarted_->setDebugName("getStartedControl");
  getStarted_->setBackgroundColor(ui::Color::white());
  getStarted_->layer().setCornerRadius(kControlCornerRadius);
  getStarted_->setClipsToBounds(true);
  getStartedLabel_ = std::make_shared<ui::Label>(foundation::localizedString("onboarding_get_started"));
  getStartedLabel_->setFont(ui::Font::system(18, ui::FontWeight::bold));
  getStartedLabel_->setTextColor(ui::Color::black());
  getStartedLabel_->setTextAlignment(ui::TextAlignment::center);
  getStartedLabel_->setUserInteractionEnabled(false);
  getStarted_->addSubview(getStartedLabel_);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // onComplete is moved into the handler; when it is empty, a tap does nothing.
  tap->addTarget([onComplete = std::move(onComplete)](ui::GestureRecognizer&) {
    if (onComplete) onComplete();
  });
  getStarted_->addGestureRecognizer(tap);
  addSubview(getStarted_);
}

void InstructionsPage::layoutSubviews() {
  View::layoutSubviews();
  const ui::Rect b = bounds();
  const double w = b.width();
  // The symbol starts at 80, the title 16 below the symbol, the first row 40 below the title, and
  // each later row 24 below the one before.
  double y = kHeaderTop;
  const double symbolHeight = symbol_->intrinsicContentSize().height;
  symbol_->setFrame(ui::Rect::make(0, y, w, symbolHeight));
  y += symbolHeight + kHeaderSpacing;
  const double titleHeight = title_->intrinsicHeightForWidth(w);
  title_->setFrame(ui::Rect::make(0, y, w, titleHeight));
  y += titleHeight + kSectionSpacing;

  // Rows get the width minus 32 on each side: 390 gives 326, and a width under 64 clamps to 0.
  const double rowWidth = std::max(0.0, w - 2 * kMargin);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (i > 0) y += kRowSpacing;
    const double height = rows_[i]->intrinsicHeightForWidth(rowWidth);
    rows_[i]->setFrame(ui::Rect::make(kMargin, y, rowWidth, height));
    y += height;
  }

  const double labelHeight = getStartedLabel_->intrinsicHeightForWidth(rowWidth);
  // The control's height follows its label, which has 16 above and below it, and the control's
  // bottom sits 50 above the page's bottom edge.
  const double controlHeight = labelHeight + 2 * kControlPaddingY;
  getStarted_->setFrame(
      ui::Rect::make(kMargin, b.height() - kBottomPadding - controlHeight, rowWidth, controlHeight));
  // The label's frame is in the control's coordinates, so it starts at x 0, below the top padding.
  getStartedLabel_->setFrame(ui::Rect::make(0, kControlPaddingY, rowWidth, labelHeight));
}

}  // namespace vendrosk
