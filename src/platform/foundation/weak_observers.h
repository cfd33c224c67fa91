#pragma once

#include <memory>
#include <vector>

namespace foundation {

// Observers of one object, held weakly: the observed object never keeps one alive, and one that
// is gone is dropped at the next add or notify, so the list only holds the observers alive now.
// Not synchronised: the owner guards it as it guards its own state.
template <class Observer>
class WeakObservers {
 public:
  void add(std::weak_ptr<Observer> observer) {
    dropExpired();
    observers_.push_back(std::move(observer));
  }

  // Calls `call(observer)` for every live observer in the order they were added. Observers added
  // during the calls are first called at the next notify.
  template <class Call>
  void notify(Call&& call) {
    if (observers_.empty()) return;
    dropExpired();
    const auto snapshot = observers_;
    for (const auto& weak : snapshot) {
      if (auto observer = weak.lock()) call(*observer);
    }
  }

 private:
  void dropExpired() {
    std::erase_if(observers_, [](const std::weak_ptr<Observer>& weak) { return weak.expired(); });
  }

  std::vector<std::weak_ptr<Observer>> observers_;
};

}  // namespace foundation
