#include "platform/ui/haptics.h"

namespace ui {

namespace {
std::vector<ImpactStyle>& fired() {
  static std::vector<ImpactStyle> impacts;
  return impacts;
}
}  // namespace

void ImpactFeedbackGenerator::impactOccurred() {
  fired().push_back(style_);
}

const std::vector<ImpactStyle>& ImpactFeedbackGenerator::firedImpacts() {
  return fired();
}

void ImpactFeedbackGenerator::clearFiredImpacts() {
  fired().clear();
}

}  // namespace ui
