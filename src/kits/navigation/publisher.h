#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/main_queue.h"

namespace nav {

// Ends a subscription when destroyed (or on `cancel`). Move-only.
class Cancellable {
 public:
  Cancellable() = default;
  explicit Cancellable(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Cancellable(Cancellable&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Cancellable& operator=(Cancellable&& other) noexcept {
    if (this != &other) {
      cancel();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Cancellable(const Cancellable&) = delete;
  Cancellable& operator=(const Cancellable&) = delete;
  ~Cancellable() { cancel(); }

  void cancel() {
    if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
  }

 private:
  std::function<void()> cancel_;
};

// Subscriptions kept for an owner's lifetime; all end when the set is destroyed.
class CancellableSet {
 public:
  void insert(Cancellable cancellable) { items_.push_back(std::move(cancellable)); }
  std::size_t size() const { return items_.size(); }
  void clear() { items_.clear(); }

 private:
  std::vector<Cancellable> items_;
};

// A stream of values. Publishers are cheap handles: copies share the same stream. `map` and
// `receiveOnMain` build pipelines that subscribe upstream only when sunk.
template <typename T>
class Publisher {
 public:
  using Receiver = std::function<void(const T&)>;
  using Subscribe = std::function<Cancellable(Receiver)>;

  explicit Publisher(Subscribe subscribe) : subscribe_(std::move(subscribe)) {}

  // Delivers each value to `receive` until the returned Cancellable ends.
  Cancellable sink(Receiver receive) const { return subscribe_(std::move(receive)); }

  template <typename F>
  auto map(F transform) const -> Publisher<std::decay_t<std::invoke_result_t<F, const T&>>> {
    using U = std::decay_t<std::invoke_result_t<F, const T&>>;
    auto upstream = subscribe_;
    return Publisher<U>([upstream, transform](typename Publisher<U>::Receiver receive) {
      return upstream([transform, receive](const T& value) { receive(transform(value)); });
    });
  }

  // Each value reaches the receiver on a later turn of the main queue; nothing arrives once the
  // subscription has ended, even values already posted.
  Publisher<T> receiveOnMain() const {
    auto upstream = subscribe_;
    return Publisher<T>([upstream](Receiver receive) {
      auto alive = std::make_shared<bool>(true);
      auto shared = std::make_shared<Receiver>(std::move(receive));
      Cancellable inner = upstream([alive, shared](const T& value) {
        foundation::MainQueue::main().async([alive, shared, value] {
          if (*alive) (*shared)(value);
        });
      });
      auto holder = std::make_shared<Cancellable>(std::move(inner));
      return Cancellable([alive, holder] {
        *alive = false;
        holder->cancel();
      });
    });
  }

 private:
  Subscribe subscribe_;
};

// The source end of a stream: `send` delivers synchronously to every current subscriber. A
// subject made with ReplaysLatest also hands its latest value to each new subscriber as it
// subscribes (a screen opened after a fix shows that fix, not nothing until the next one).
template <typename T>
class Subject {
 public:
  Subject() : state_(std::make_shared<State>()) {}
  struct ReplaysLatest {};
  explicit Subject(ReplaysLatest) : Subject() { state_->replaysLatest = true; }

  void send(const T& value) const {
    if (state_->replaysLatest) state_->latest = value;
    // Copy first: receivers may subscribe or cancel while being called.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<typename Publisher<T>::Receiver>>> receivers(
        state_->receivers.begin(), state_->receivers.end());
    for (const auto& [id, receiver] : receivers) {
      if (state_->receivers.count(id)) (*receiver)(value);
    }
  }

  Publisher<T> publisher() const {
    std::weak_ptr<State> weak = state_;
    return Publisher<T>([weak](typename Publisher<T>::Receiver receive) {
      auto state = weak.lock();
      if (!state) return Cancellable();
      const std::uint64_t id = state->nextId++;
      auto receiver = std::make_shared<typename Publisher<T>::Receiver>(std::move(receive));
      state->receivers.emplace(id, receiver);
      Cancellable subscription([weak, id] {
        if (auto state = weak.lock()) state->receivers.erase(id);
      });
      if (state->latest) (*receiver)(*state->latest);
      return subscription;
    });
  }

  std::size_t subscriberCount() const { return state_->receivers.size(); }

 private:
  struct State {
    std::map<std::uint64_t, std::shared_ptr<typename Publisher<T>::Receiver>> receivers;
    std::uint64_t nextId = 1;
    bool replaysLatest = false;
    std::optional<T> latest;
  };
  std::shared_ptr<State> state_;
};

}  // namespace nav
