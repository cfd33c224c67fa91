#pragma once

#include <vector>

namespace ui {

enum class ImpactStyle { light, medium, heavy, soft, rigid };

// Makes one physical tap on the device. Every impactOccurred() is recorded, in order, so that
// tests can read which styles fired.
class ImpactFeedbackGenerator {
 public:
  explicit ImpactFeedbackGenerator(ImpactStyle style) : style_(style) {}
  ImpactStyle style() const { return style_; }
  void prepare() {}
  void impactOccurred();

  static const std::vector<ImpactStyle>& firedImpacts();
  static void clearFiredImpacts();

 private:
  ImpactStyle style_;
};

}  // namespace ui
