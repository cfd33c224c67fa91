/*
 * Backs a typed key-value store with one file. The constructor loads the file into a map, reads
 * answer from that map under a per-store mutex, and each write updates the map, rewrites the whole
 * file and tells the observers, all under that mutex. An unreadable file is moved aside and the
 * store starts empty. Unreadable values are dropped, a copy of the file is kept and the file is
 * rewritten. standard() hands out one lasting store per home folder, unless a live ScopedStandard
 * supplies its own.
 */
#include "platform/foundation/user_defaults.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/foundation/aside_copy.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/defaults_document.h"
#include "platform/foundation/log.h"
#include "platform/foundation/paths.h"

namespace foundation {

namespace {

// Moves an unreadable store out of the way so that the app starts empty and the user's old
// settings stay on disk for inspection.
void moveAside(const std::filesystem::path& file, const std::string& reason) {
  const auto target = asideName(file);
  std::error_code ec;
  // The store starts empty either way; when the rename fails, the file stays where it is.
  std::filesystem::rename(file, target, ec);
  if (ec) {
    log("UserDefaults: " + file.string() + " is unreadable (" + reason + ") and could not be moved aside (" +
        ec.message() + "); starting empty");
  } else {
    log("UserDefaults: " + file.string() + " is unreadable (" + reason + "); moved to " + target.string() +
        ", starting empty");
  }
}

// Keeps a copy of a store some of whose values could not be read; the others stay in use.
void copyAside(const std::filesystem::path& file, const std::vector<std::string>& skippedKeys) {
  std::string keys;
  // Builds a quoted, comma-separated list: keys a and b give "a", "b".
  for (const auto& key : skippedKeys) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
  const auto target = asideName(file);
  std::error_code ec;
  // With default options copy_file fails when the target already exists; that failure is only
  // logged, and loading goes on with the kept values.
  std::filesystem::copy_file(file, target, ec);
  log("UserDefaults: skipped the unreadable values of " + keys + " in " + file.string() +
      (ec ? "; could not keep a copy (" + ec.message() + ")"
          : "; the original is kept as " + target.string()));
}

std::atomic<std::uint64_t> nextSerial{1};
std::mutex standardMutex;
UserDefaults::ScopedStandard* activeScope = nullptr;    // guarded by standardMutex
// Stores are heap-allocated, so references from standard() stay valid as the vector grows; they
// live until the process ends.
std::vector<std::unique_ptr<UserDefaults>> homeStores;  // guarded by standardMutex

}  // namespace

UserDefaults& UserDefaults::standard() {
  std::lock_guard lock(standardMutex);
  // The most recently built live scope wins, whatever the home folder is now.
  if (activeScope) return activeScope->defaults();
  const auto file = paths::homeFolder() / "defaults.json";
  // One store per home folder: the app has one; tests that re-point the home get a fresh one,
  // while references taken earlier stay valid.
  for (const auto& store : homeStores)
    if (store->file() == file) return *store;
  // The new store loads its file while standardMutex is held, so other callers of standard() wait
  // for that first load.
  homeStores.push_back(std::make_unique<UserDefaults>(file));
  return *homeStores.back();
}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)), serial_(nextSerial++) {
  // Writes cut short by a kill leave their temporary files; nothing else ever removes them.
  removeAbandonedTemporaryFiles(file_);
  // No other thread can reach the object yet, so load() reads the file without mutex_ and takes it
  // only to fill values_.
  load();
}

void UserDefaults::load() {
  std::error_code ec;
  const auto status = std::filesystem::status(file_, ec);
  if (status.type() == std::filesystem::file_type::not_found) return;
  if (!std::filesystem::is_regular_file(status)) {
    // A failed status() reports no usable file type and also lands here, logged with the error's
    // message.
    moveAside(file_, ec ? ec.message() : "not a regular file");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A failed open or read leaves the stream not good and not at eof; reaching eof is the normal
  // end of a full read.
  if (!in.good() && !in.eof()) {
    moveAside(file_, "read error");
    return;
  }
  std::string error;
  auto document = parseDefaultsDocument(text.str(), error);
  if (!document) {
    moveAside(file_, error);
    return;
  }
  std::lock_guard lock(mutex_);
  values_ = std::move(document->values);
  if (!document->skippedKeys.empty()) {
    copyAside(file_, document->skippedKeys);
    persistLocked();  // the file now holds what was kept, so the copy is made once
  }
}

// Callers hold mutex_, so saves reach the file one at a time, in the order values_ changed.
void UserDefaults::persistLocked() {
  const std::string text = writeDefaultsDocument(values_);
  std::string error;
  if (!writeFileAtomically(file_, text, &error)) log("UserDefaults: could not save: " + error);
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

bool UserDefaults::boolValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  if (const auto* b = std::get_if<bool>(&it->second)) return *b;
  // Numbers count as true when non-zero; strings and data, even "true", read as false.
  if (const auto* i = std::get_if<std::int64_t>(&it->second)) return *i != 0;
  if (const auto* d = std::get_if<double>(&it->second)) return *d != 0;
  return false;
}

std::int64_t UserDefaults::integer(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  if (const auto* i = std::get_if<std::int64_t>(&it->second)) return *i;
  if (const auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
  if (const auto* d = std::get_if<double>(&it->second)) {
    // Truncates toward zero (2.9 -> 2, -2.9 -> -2); NaN, infinities and magnitudes of 9.2e18 or
    // more, near the int64 limit, give 0.
    if (std::isfinite(*d) && std::fabs(*d) < 9.2e18) return static_cast<std::int64_t>(*d);
  }
  return 0;
}

double UserDefaults::doubleValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  if (const auto* d = std::get_if<double>(&it->second)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&it->second)) return static_cast<double>(*i);
  if (const auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
  return 0;
}

std::optional<Data> UserDefaults::data(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* d = std::get_if<Data>(&it->second)) return *d;
  return std::nullopt;
}

std::optional<DefaultsValue> UserDefaults::object(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool UserDefaults::contains(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void UserDefaults::setObject(std::string_view key, DefaultsValue value) {
  std::lock_guard lock(mutex_);
  // Lookups take a string_view through std::less<>, but inserting needs an owned std::string key.
  values_.insert_or_assign(std::string(key), std::move(value));
  persistLocked();
  observers_.notify([key](Observer& observer) { observer.keyWritten(key); });
}

void UserDefaults::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end()) {
    values_.erase(it);
    persistLocked();
  }
  // Observers hear of a removal even when the key was absent and nothing was saved.
  observers_.notify([key](Observer& observer) { observer.keyWritten(key); });
}

void UserDefaults::addObserver(std::weak_ptr<Observer> observer) {
  // WeakObservers has no locking of its own; mutex_ guards it as it guards values_.
  std::lock_guard lock(mutex_);
  observers_.add(std::move(observer));
}

UserDefaults::ScopedStandard::ScopedStandard(const std::filesystem::path& folder)
    : store_(std::make_unique<UserDefaults>(folder / "defaults.json")) {
  std::lock_guard lock(standardMutex);
  previous_ = activeScope;
  // Scopes form a stack through previous_; the restore is right only when they end in reverse
  // order of creation.
  activeScope = this;
}

UserDefaults::ScopedStandard::~ScopedStandard() {
  std::lock_guard lock(standardMutex);
  // store_ is destroyed after this body, so references that standard() returned during the scope
  // end with it.
  activeScope = previous_;
}

}  // namespace foundation
