/*
 * Answers the app's folder locations from test overrides first, then environment variables, then
 * fixed fallbacks. Each field of the active Overrides is checked on its own, so an override that
 * sets only home leaves the other folders to the environment. The overrides live in one
 * process-wide optional, which ScopedOverrides saves and restores under overridesMutex.
 */
#include "platform/foundation/paths.h"

#include <cstdlib>
#include <mutex>

namespace foundation::paths {

namespace {
std::mutex overridesMutex;
std::optional<Overrides> active;  // guarded by overridesMutex

std::optional<std::filesystem::path> environmentPath(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one count the same, so HOME="" falls through to the next
  // choice.
  if (!value || !*value) return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<Overrides> currentOverrides() {
  std::lock_guard lock(overridesMutex);
  // Returns a copy, so callers read it without holding the lock.
  return active;
}
}  // namespace

std::filesystem::path homeFolder() {
  if (auto o = currentOverrides(); o && o->home) return *o->home;
  if (auto home = environmentPath("VENDROSK_HOME")) return *home;
  // For example, with VENDROSK_HOME unset and XDG_CONFIG_HOME=/cfg, the result is /cfg/vendrosk.
  if (auto config = environmentPath("XDG_CONFIG_HOME")) return *config / "vendrosk";
  if (auto user = environmentPath("HOME")) return *user / ".config" / "vendrosk";
  return std::filesystem::path(".vendrosk");
}

std::optional<std::filesystem::path> applicationSupportDirectory() {
  if (auto o = currentOverrides()) {
    // Checked first, so it wins even when applicationSupport is also set.
    if (o->noApplicationSupport) return std::nullopt;
    if (o->applicationSupport) return o->applicationSupport;
  }
  if (auto data = environmentPath("XDG_DATA_HOME")) return *data / "vendrosk";
  if (auto user = environmentPath("HOME")) return *user / ".local" / "share" / "vendrosk";
  return std::nullopt;
}

std::filesystem::path temporaryDirectory() {
  if (auto o = currentOverrides(); o && o->temporary) return *o->temporary;
  if (auto tmp = environmentPath("TMPDIR")) return *tmp;
  return std::filesystem::path("/tmp");
}

std::optional<std::filesystem::path> picturesDirectory() {
  if (auto o = currentOverrides(); o && o->pictures) return *o->pictures;
  // A relative value is ignored, and HOME/Pictures is used instead.
  if (auto pictures = environmentPath("XDG_PICTURES_DIR"); pictures && pictures->is_absolute())
    return *pictures;
  if (auto user = environmentPath("HOME")) return *user / "Pictures";
  return std::nullopt;
}

ScopedOverrides::ScopedOverrides(Overrides overrides) {
  std::lock_guard lock(overridesMutex);
  hadPrevious_ = active.has_value();
  // previous_ and hadPrevious_ together record the outer state, including the case of no override,
  // which the destructor restores.
  if (hadPrevious_) previous_ = *active;
  active = std::move(overrides);
}

ScopedOverrides::~ScopedOverrides() {
  std::lock_guard lock(overridesMutex);
  if (hadPrevious_) {
    active = previous_;
  } else {
    active.reset();
  }
}

}  // namespace foundation::paths
