#pragma once

#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// A posted notification. `object` is untyped: observers test for the type they expect
// (std::any_cast<bool>(&n.object)) and treat anything else, or nothing, as they see fit.
struct Notification {
  std::string name;
  std::any object;
};

class NotificationCenter;

// The registration of one observer. Destroying or resetting the token removes it, so an
// observer that owns its token is never called after it is gone. Move-only.
class ObserverToken {
 public:
  ObserverToken() = default;
  ~ObserverToken() { remove(); }
  ObserverToken(ObserverToken&& other) noexcept;
  ObserverToken& operator=(ObserverToken&& other) noexcept;
  ObserverToken(const ObserverToken&) = delete;
  ObserverToken& operator=(const ObserverToken&) = delete;

  void remove();
  bool isActive() const;

 private:
  friend class NotificationCenter;
  struct Registration;
  ObserverToken(std::weak_ptr<NotificationCenter*> center, std::shared_ptr<Registration> reg)
      : center_(std::move(center)), registration_(std::move(reg)) {}

  std::weak_ptr<NotificationCenter*> center_;
  std::shared_ptr<Registration> registration_;
};

// Named in-process notifications. Delivery is synchronous: every observer of the name runs on
// the posting thread, in registration order, before post() returns.
class NotificationCenter {
 public:
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  [[nodiscard]] ObserverToken addObserver(std::string name, Handler handler);

  // Calls `method` on `observer` while it lives and nothing once it is gone.
  template <class T>
  [[nodiscard]] ObserverToken addObserver(std::string name, const std::weak_ptr<T>& observer,
                                          void (T::*method)(const Notification&)) {
    return addObserver(std::move(name), [observer, method](const Notification& n) {
      if (auto strong = observer.lock()) ((*strong).*method)(n);
    });
  }

  void post(std::string_view name, std::any object = {});

  // Number of live registrations for `name` (tests check that screens clean up).
  std::size_t observerCount(std::string_view name) const;

 private:
  friend class ObserverToken;
  void removeRegistration(const ObserverToken::Registration* registration);

  std::shared_ptr<NotificationCenter*> self_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<ObserverToken::Registration>> registrations_;
};

}  // namespace foundation
