#pragma once

#include <memory>
#include <vector>

#include "platform/ui/haptics.h"

namespace testsupport {

// The style of every haptic tap made while the recorder lives, in order.
class ImpactRecorder final : public ui::ImpactFeedbackGenerator::Observer {
 public:
  static std::shared_ptr<ImpactRecorder> attach() {
    auto recorder = std::make_shared<ImpactRecorder>();
    ui::ImpactFeedbackGenerator::addObserver(recorder);
    return recorder;
  }

  void impactOccurred(ui::ImpactStyle style) override { styles_.push_back(style); }

  const std::vector<ui::ImpactStyle>& styles() const { return styles_; }

 private:
  std::vector<ui::ImpactStyle> styles_;
};

}  // namespace testsupport
