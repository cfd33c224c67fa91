#pragma once

#include <memory>

namespace ui {

enum class ImpactStyle { light, medium, heavy, soft, rigid };

// Makes one physical tap on the device. Taps are told to the observers (tests) and not kept.
class ImpactFeedbackGenerator {
 public:
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void impactOccurred(ImpactStyle /*style*/) {}
  };

  explicit ImpactFeedbackGenerator(ImpactStyle style) : style_(style) {}
  ImpactStyle style() const { return style_; }
  void prepare() {}
  void impactOccurred();

  // Held weakly: one that is gone is simply no longer told. Main thread only.
  static void addObserver(std::weak_ptr<Observer> observer);

 private:
  ImpactStyle style_;
};

}  // namespace ui
