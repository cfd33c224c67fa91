/*
 * Keeps a list of named registrations that the center shares with the ObserverTokens owning them.
 * post copies the matching registrations under the lock, then calls them after releasing it,
 * checking each one's active flag just before the call. Tokens reach the center only through a
 * weak pointer to self_, which is destroyed with the center. A token that outlives its center
 * therefore only marks itself inactive.
 */
#include "platform/foundation/notification_center.h"

#include <algorithm>
#include <atomic>

namespace foundation {

struct ObserverToken::Registration {
  std::string name;
  NotificationCenter::Handler handler;
  // Cleared by the token's remove or by the center's destructor. post and observerCount skip any
  // registration where it is false.
  std::atomic<bool> active{true};
};

// Moving the shared and weak pointers leaves other empty, so other's destructor removes nothing.
ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : center_(std::move(other.center_)), registration_(std::move(other.registration_)) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
  if (this != &other) {
    // The registration this token already held is removed before it takes over the other one.
    remove();
    center_ = std::move(other.center_);
    registration_ = std::move(other.registration_);
  }
  return *this;
}

void ObserverToken::remove() {
  if (!registration_) return;
  // Marked inactive before unlinking, so a post on another thread that has already copied this
  // registration skips it.
  registration_->active = false;
  // The center may be gone already; then there is nothing to unlink.
  if (auto center = center_.lock()) (*center)->removeRegistration(registration_.get());
  registration_.reset();
  center_.reset();
}

bool ObserverToken::isActive() const {
  return registration_ && registration_->active;
}

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

// self_ holds this center's address, and tokens keep only a weak_ptr to it. Their lock() fails
// once the center, and with it self_, is destroyed.
NotificationCenter::NotificationCenter() : self_(std::make_shared<NotificationCenter*>(this)) {}

NotificationCenter::~NotificationCenter() {
  std::lock_guard lock(mutex_);
  // Tokens still alive afterwards report isActive() as false, and their remove() finds the center
  // gone.
  for (auto& registration : registrations_) registration->active = false;
}

ObserverToken NotificationCenter::addObserver(std::string name, Handler handler) {
  auto registration = std::make_shared<ObserverToken::Registration>();
  registration->name = std::move(name);
  registration->handler = std::move(handler);
  {
    std::lock_guard lock(mutex_);
    registrations_.push_back(registration);
  }
  return ObserverToken(self_, std::move(registration));
}

void NotificationCenter::post(std::string_view name, std::any object) {
  // Deliver outside the lock: observers may post, add or remove observers themselves.
  std::vector<std::shared_ptr<ObserverToken::Registration>> receivers;
  {
    std::lock_guard lock(mutex_);
    for (const auto& registration : registrations_)
      if (registration->name == name) receivers.push_back(registration);
  }
  const Notification notification{std::string(name), std::move(object)};
  for (const auto& registration : receivers) {
    // An observer removed by an earlier one in this delivery is not called any more.
    if (registration->active) registration->handler(notification);
  }
}

std::size_t NotificationCenter::observerCount(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(registrations_.begin(), registrations_.end(),
                                                [&](const auto& r) { return r->name == name && r->active; }));
}

void NotificationCenter::removeRegistration(const ObserverToken::Registration* registration) {
  std::lock_guard lock(mutex_);
  // Matched by address, because the token identifies its registration only by pointer.
  std::erase_if(registrations_, [&](const auto& r) { return r.get() == registration; });
}

}  // namespace foundation
