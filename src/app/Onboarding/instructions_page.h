#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/Onboarding/instruction_row.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace vendrosk {

// The last page of the two-page onboarding: a hand symbol and a title, four instruction rows
// (long press, map style, location, CarPlay) and a full-width get-started control at the
// bottom. Every tap on the control's white area runs `onComplete`; what completion means is
// the caller's business.
class InstructionsPage : public ui::View {
 public:
  static constexpr double kMargin = 32;
  static constexpr double kBottomPadding = 50;

  explicit InstructionsPage(std::function<void()> onComplete);

  const std::shared_ptr<ui::ImageView>& symbolView() const { return symbol_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }
  const std::array<std::shared_ptr<InstructionRow>, 4>& rows() const { return rows_; }
  // The white tap target and its text.
  const std::shared_ptr<ui::View>& getStartedControl() const { return getStarted_; }
  const std::shared_ptr<ui::Label>& getStartedLabel() const { return getStartedLabel_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> symbol_;
  std::shared_ptr<ui::Label> title_;
  std::array<std::shared_ptr<InstructionRow>, 4> rows_;
  std::shared_ptr<ui::View> getStarted_;
  std::shared_ptr<ui::Label> getStartedLabel_;
};

}  // namespace vendrosk
