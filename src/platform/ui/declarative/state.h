#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui::declarative {

// A two-way link to a value someone else stores: reads go to `get`, writes to `set`.
template <typename T>
class Binding {
 public:
  Binding(std::function<T()> get, std::function<void(const T&)> set)
      : get_(std::move(get)), set_(std::move(set)) {}

  T get() const { return get_(); }
  void set(const T& value) const { set_(value); }

 private:
  std::function<T()> get_;
  std::function<void(const T&)> set_;
};

// A value a view owns. Every write that changes it tells the observers at once, so the views
// built from it are rebuilt inside whatever animation block the write happens in (that is how a
// state change "carries" an animation).
template <typename T>
class State {
 public:
  using Observer = std::function<void(const T&)>;

  explicit State(T initial = T{}) : shared_(std::make_shared<Shared>(Shared{std::move(initial), {}})) {}

  const T& get() const { return shared_->value; }
  operator const T&() const { return shared_->value; }

  // Stores the value; observers run only when it changed.
  void set(const T& value) {
    if (shared_->value == value) return;
    shared_->value = value;
    const auto observers = shared_->observers;  // observers may add observers
    for (const auto& observer : observers) observer(shared_->value);
  }

  void observe(Observer observer) { shared_->observers.push_back(std::move(observer)); }

  // A binding to this state's storage (copies of a State share it).
  Binding<T> binding() const {
    State self = *this;
    return Binding<T>([self] { return self.get(); }, [self](const T& value) mutable { self.set(value); });
  }

 private:
  struct Shared {
    T value;
    std::vector<Observer> observers;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace ui::declarative
