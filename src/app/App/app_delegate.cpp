/*
 * Launches the app delegate, picks each session's scene configuration, and builds the navigation
 * objects the phone and car screens share. `didFinishLaunching` publishes the delegate as a weak
 * pointer under a mutex, so `shared()` returns it only while its owner keeps it alive. The
 * navigation provider is a function-local static built once per process, recording history under
 * `historyRecordingDirectory()`, and the car manager is created lazily on top of that same
 * provider.
 */
#include "app/App/app_delegate.h"

#include <mutex>

#include "app/Styles/themed_styles.h"
#include "kits/analytics/analytics.h"
#include "platform/foundation/log.h"
#include "platform/foundation/paths.h"

namespace vendrosk {

namespace {
std::mutex sharedMutex;
// Weak so the global never extends the delegate's life; `lock()` yields null once the owner lets
// it go.
std::weak_ptr<AppDelegate> sharedDelegate;  // guarded by sharedMutex
}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::shared() {
  std::lock_guard lock(sharedMutex);
  return sharedDelegate.lock();
}

bool AppDelegate::didFinishLaunching() {
  analytics::Analytics::configure();
  {
    std::lock_guard lock(sharedMutex);
    // weak_from_this is empty unless this object is already owned by a shared_ptr; otherwise
    // `shared()` keeps returning null.
    sharedDelegate = weak_from_this();
  }
  return true;
}

foundation::SceneConfiguration AppDelegate::configurationForConnecting(
    const foundation::SceneSession& session) const {
  if (session.role == foundation::scene_role::kCarTemplateApplication) {
    foundation::log("[CarPlay] configurationForConnecting .carTemplateApplication → CarPlayConfiguration");
    return {kCarPlayConfiguration, session.role};
  }
  return {kDefaultConfiguration, session.role};
}

const std::shared_ptr<nav::NavigationProvider>& AppDelegate::navigationProvider() {
  // A function-local static is initialised exactly once, thread-safely, so concurrent first
  // callers all get the same provider.
  static const std::shared_ptr<nav::NavigationProvider> provider = [] {
    nav::CoreConfig config;
    config.historyRecording = nav::HistoryRecordingConfig{historyRecordingDirectory()};
    return std::make_shared<nav::NavigationProvider>(std::move(config));
  }();
  return provider;
}

const std::shared_ptr<nav::CarPlayManager>& AppDelegate::carPlayManager() {
  // Built on the first call and kept; every later call returns the same pointer.
  if (!carPlayManager_) {
    carPlayManager_ = std::make_shared<nav::CarPlayManager>(
        navigationProvider(), nav::CarPlayManager::Styles{std::make_shared<ThemedDayStyle>(),
                                                          std::make_shared<ThemedNightStyle>()});
  }
  return carPlayManager_;
}

std::filesystem::path AppDelegate::historyRecordingDirectory() {
  const auto base =
      foundation::paths::applicationSupportDirectory().value_or(foundation::paths::temporaryDirectory());
  return base / "historyRecordings";
}

}  // namespace vendrosk
