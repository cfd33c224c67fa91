/*
 * Each generator's tap goes to one process-wide list of weakly held observers. Every generator
 * shares that list, so an added observer hears taps from all generators.
 */
#include "platform/ui/haptics.h"

#include "platform/foundation/weak_observers.h"

namespace ui {

namespace {
foundation::WeakObservers<ImpactFeedbackGenerator::Observer>& observers() {
  // A function-local static is built on first use, so the shared list exists before any observer
  // is added.
  static foundation::WeakObservers<ImpactFeedbackGenerator::Observer> instance;
  return instance;
}
}  // namespace

void ImpactFeedbackGenerator::impactOccurred() {
  observers().notify([this](Observer& observer) { observer.impactOccurred(style_); });
}

void ImpactFeedbackGenerator::addObserver(std::weak_ptr<Observer> observer) {
  observers().add(std::move(observer));
}

}  // namespace ui
