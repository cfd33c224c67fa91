/*
 * Runs the app's window: `launch` installs the delegate adaptor, asks it for the phone's scene
 * configuration, connects a window scene and hosts the root content. Three observable flags choose
 * between the onboarding, splash and map branches, and a change rebuilds the root only when the
 * branch differs. The splash task sleeps 2.5 seconds and then marks the splash complete, which
 * moves the window on to the map. The weak `alive_` pointer guards the observers and the timer
 * callback against running after the app is gone.
 */
#include "app/App/vendrosk_app.h"

#include <chrono>

#include "app/App/settings_keys.h"
#include "app/MapScreen/advanced_view_controller_representable.h"
#include "app/Onboarding/new_onboarding_view.h"
#include "app/Styles/style_catalogue.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/application.h"

namespace vendrosk {

namespace {
// Both use the dark scheme; the splash and map use the first placement, onboarding the second.
constexpr ui::declarative::Placement kUnderSafeArea{true, ui::declarative::ColorScheme::dark};
constexpr ui::declarative::Placement kInSafeArea{false, ui::declarative::ColorScheme::dark};
}  // namespace

// isOnboardingComplete starts from the stored flag, so a user who finished onboarding earlier goes
// straight past it.
VendroskApp::VendroskApp()
    : isOnboardingComplete(
          foundation::UserDefaults::standard().boolValue(settings_key::kHasCompletedOnboarding)),
      adaptor_(std::make_shared<ui::declarative::ApplicationDelegateAdaptor<AppDelegate>>()) {
  // Every state change re-evaluates the window's content.
  std::weak_ptr<bool> alive = alive_;
  // Acts only after launch has set shown_, and only while `alive_` still exists.
  auto changed = [this, alive](bool) {
    if (alive.lock() && shown_) rootContent();
  };
  isOnboardingComplete.observe(changed);
  justFinishedOnboarding.observe(changed);
  splashComplete.observe(changed);
}

VendroskApp::~VendroskApp() {
  *alive_ = false;
  // Teardown removes this app's scene from the connected list and detaches the adaptor only if it
  // is still the application's delegate, leaving any newer delegate in place.
  auto& application = ui::Application::shared();
  auto scenes = application.connectedScenes();
  std::erase(scenes, std::static_pointer_cast<ui::Scene>(scene_));
  application.setConnectedScenes(std::move(scenes));
  if (application.delegate() == adaptor_) application.setDelegate(nullptr);
}

std::shared_ptr<ui::Window> VendroskApp::launch(const ui::DisplayEnvironment& environment) {
  auto& application = ui::Application::shared();
  application.setDelegate(adaptor_);
  // The delegate's launch runs before any scene or content is built.
  adaptor_->didFinishLaunching();

  // The phone's window group serves the configuration the delegate picks for its session.
  const auto configuration = adaptor_->configurationForConnecting(
      foundation::SceneSession{std::string(foundation::scene_role::kWindowApplication)});
  window_ = std::make_shared<ui::Window>(environment);
  scene_ = std::make_shared<ui::declarative::WindowScene>(configuration.name, window_);
  auto scenes = application.connectedScenes();
  scenes.push_back(scene_);
  application.setConnectedScenes(std::move(scenes));
  host_ = std::make_shared<ui::declarative::HostingController>();
  window_->setRootViewController(host_);
  // shown_ must be true before rootContent so observer-triggered rebuilds take effect from here
  // on.
  shown_ = true;
  rootContent();
  return window_;
}

VendroskApp::Branch VendroskApp::currentBranch() const {
  if (!isOnboardingComplete.get()) return Branch::onboarding;
  if (!splashComplete.get()) return Branch::splash;
  return Branch::map;
}

void VendroskApp::rootContent() {
  const Branch next = currentBranch();
  // Returns early only when a root view already exists and the branch has not changed.
  if (host_->rootView() && next == branch_) return;
  branch_ = next;
  switch (next) {
    case Branch::onboarding:
      // An injected onboarding builder, when set, replaces the default view and receives only the
      // completion binding.
      if (onboardingContent_) {
        host_->setRootView(onboardingContent_(isOnboardingComplete.binding()), kInSafeArea);
        break;
      }
      // The default onboarding view gets both bindings, 0, and the first catalogue style.
      host_->setRootView(
          std::make_shared<NewOnboardingView>(isOnboardingComplete.binding(),
                                              justFinishedOnboarding.binding(), 0, allStyles().front()),
          kInSafeArea);
      break;
    case Branch::splash: {
      auto splash = std::make_shared<MapboxPlaceholderView>();
      // Only a factory here: the splash calls it each time it comes on screen.
      splash->setTask([this] { return runSplash(); });
      host_->setRootView(splash, kUnderSafeArea);
      break;
    }
    case Branch::map:
      // The map branch hosts a view controller instead of a view.
      host_->setRootController(AdvancedViewControllerRepresentable{}.makeViewController(), kUnderSafeArea);
      break;
  }
}

ui::declarative::SleepingTask VendroskApp::runSplash() {
  std::weak_ptr<bool> alive = alive_;
  // 2,500,000,000 ns is 2.5 s.
  return ui::declarative::SleepingTask::start(std::chrono::nanoseconds(2'500'000'000),
                                              ui::declarative::TaskPriority::userInitiated,
                                              [this, alive](bool /*cancelled*/) {
                                                // The cancelled flag is ignored, so any call of this
                                                // callback completes the splash while the app still
                                                // exists.
                                                if (alive.lock()) splashComplete.set(true);
                                              });
}

std::shared_ptr<MapboxPlaceholderView> VendroskApp::splashView() const {
  // Each accessor returns the hosted root only while its branch is current, and null otherwise or
  // when the cast fails.
  return branch_ == Branch::splash ? std::dynamic_pointer_cast<MapboxPlaceholderView>(host_->rootView())
                                   : nullptr;
}

std::shared_ptr<NewOnboardingView> VendroskApp::onboardingView() const {
  return branch_ == Branch::onboarding ? std::dynamic_pointer_cast<NewOnboardingView>(host_->rootView())
                                       : nullptr;
}

std::shared_ptr<AdvancedViewController> VendroskApp::mapScreen() const {
  return branch_ == Branch::map ? std::dynamic_pointer_cast<AdvancedViewController>(host_->rootController())
                                : nullptr;
}

}  // namespace vendrosk
