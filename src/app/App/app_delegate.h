#pragma once

#include <filesystem>
#include <memory>

#include "kits/navigation/navigation_provider.h"
#include "kits/navigation/ui/carplay_manager.h"
#include "platform/foundation/scene.h"

namespace vendrosk {

class AdvancedViewController;

// The application delegate: launch, the choice of scene configuration per session, and the
// navigation provider shared by the phone map and the car screen. The app entry owns it
// through a shared_ptr; `shared()` only observes it.
class AppDelegate : public std::enable_shared_from_this<AppDelegate> {
 public:
  static inline constexpr const char* kDefaultConfiguration = "DefaultConfiguration";
  static inline constexpr const char* kCarPlayConfiguration = "CarPlayConfiguration";

  // The launched delegate, or null before launch and once it is gone.
  static std::shared_ptr<AppDelegate> shared();

  // Configures analytics, publishes this delegate as `shared()`, and returns true.
  bool didFinishLaunching();

  // The car's template-application role gets "CarPlayConfiguration" (and one log line);
  // every other role gets "DefaultConfiguration" for its own role.
  foundation::SceneConfiguration configurationForConnecting(const foundation::SceneSession& session) const;

  // The one navigation provider of the process, created on first use (from any thread).
  static const std::shared_ptr<nav::NavigationProvider>& navigationProvider();

  // Where the provider records its history: Application Support, else the temporary folder,
  // plus "historyRecordings". Neither created nor cleaned here.
  static std::filesystem::path historyRecordingDirectory();

  // The car screen's manager on the shared provider, made on first read with a themed day and
  // night style; the same object for the delegate's whole life, also before any car connects.
  const std::shared_ptr<nav::CarPlayManager>& carPlayManager();

  // The phone's map screen, through which the car screen reaches it; none once it is released.
  // Held weakly: the delegate never keeps the screen alive.
  std::shared_ptr<AdvancedViewController> currentRootVC() const { return currentRootVC_.lock(); }
  void setCurrentRootVC(std::weak_ptr<AdvancedViewController> screen) { currentRootVC_ = std::move(screen); }

 private:
  std::shared_ptr<nav::CarPlayManager> carPlayManager_;
  std::weak_ptr<AdvancedViewController> currentRootVC_;
};

}  // namespace vendrosk
