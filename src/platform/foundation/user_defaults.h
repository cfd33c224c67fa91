#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/foundation/weak_observers.h"

namespace foundation {

using Data = std::vector<std::uint8_t>;

// One stored value. A stored empty string is a value, distinct from an absent key.
using DefaultsValue = std::variant<std::string, bool, std::int64_t, double, Data>;

// A typed key-value store persisted as one JSON object (members are the keys; data values are
// written as {"$data": "<base64>"}). Every change is written through at once with an atomic
// replace. A missing file is an empty store. A value the store cannot hold (null, a list, ...)
// is skipped and the other keys are kept: one log line names the skipped keys, the original
// file is copied to "<file>.corrupt-<timestamp>" and the file is rewritten with what was kept.
// A file that cannot be read as a whole is moved aside under that name, logged in one line,
// and the store starts empty.
// All members are safe to call from any thread.
class UserDefaults {
 public:
  // The app's store: "defaults.json" in the home folder (paths::homeFolder()), or the folder
  // of the innermost live ScopedStandard.
  static UserDefaults& standard();

  explicit UserDefaults(std::filesystem::path file);
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // Unique among all stores ever opened in this process (addresses can be reused).
  std::uint64_t serial() const { return serial_; }

  // Typed reads: absent (or of another kind) gives nullopt / false / 0.
  std::optional<std::string> string(std::string_view key) const;
  bool boolValue(std::string_view key) const;        // numbers read as "non-zero"
  std::int64_t integer(std::string_view key) const;  // doubles are truncated
  double doubleValue(std::string_view key) const;    // integers are widened
  std::optional<Data> data(std::string_view key) const;
  std::optional<DefaultsValue> object(std::string_view key) const;
  bool contains(std::string_view key) const;

  // Writes; each is persisted before it returns. A failed write is logged and the value is
  // kept in memory.
  // One exact overload per kind, so that literals never convert to the wrong kind.
  void setObject(std::string_view key, DefaultsValue value);
  void set(std::string_view key, std::string text) { setObject(key, std::move(text)); }
  void set(std::string_view key, std::string_view text) { setObject(key, std::string(text)); }
  void set(std::string_view key, const char* text) { setObject(key, std::string(text)); }
  void set(std::string_view key, bool flag) { setObject(key, flag); }
  void set(std::string_view key, int number) { setObject(key, std::int64_t{number}); }
  void set(std::string_view key, std::int64_t number) { setObject(key, number); }
  void set(std::string_view key, double number) { setObject(key, number); }
  void set(std::string_view key, Data bytes) { setObject(key, std::move(bytes)); }
  void remove(std::string_view key);

  // Told of every write as it happens.
  class Observer {
   public:
    virtual ~Observer() = default;
    // `key` was set or removed (also when it was absent). Runs on the writing thread with the
    // store locked, in the order of the writes: it must not call back into the store.
    virtual void keyWritten(std::string_view /*key*/) {}
  };
  // Held weakly: the store never keeps an observer alive.
  void addObserver(std::weak_ptr<Observer> observer);

  // While alive, standard() is a fresh store on `folder`/defaults.json (tests). Nests.
  class ScopedStandard {
   public:
    explicit ScopedStandard(const std::filesystem::path& folder);
    ~ScopedStandard();
    ScopedStandard(const ScopedStandard&) = delete;
    ScopedStandard& operator=(const ScopedStandard&) = delete;
    UserDefaults& defaults() { return *store_; }

   private:
    std::unique_ptr<UserDefaults> store_;
    ScopedStandard* previous_;
  };

 private:
  void load();
  void persistLocked();

  std::filesystem::path file_;
  std::uint64_t serial_;
  mutable std::mutex mutex_;
  std::map<std::string, DefaultsValue, std::less<>> values_;
  WeakObservers<Observer> observers_;
};

}  // namespace foundation
