#pragma once

#include <functional>
#include <memory>

#include "app/App/app_delegate.h"
#include "app/App/mapbox_placeholder_view.h"
#include "platform/ui/declarative/application_delegate_adaptor.h"
#include "platform/ui/declarative/hosting_controller.h"
#include "platform/ui/declarative/state.h"
#include "platform/ui/declarative/window_scene.h"
#include "platform/ui/window.h"

namespace vendrosk {

class AdvancedViewController;
class NewOnboardingView;

// The app: installs its delegate, reads whether onboarding was completed, and shows one
// window whose content is the onboarding flow until onboarding is complete, then the launch
// splash for 2.5 s, then the map screen. Every branch is dark.
class VendroskApp {
 public:
  static constexpr double kSplashSeconds = 2.5;

  enum class Branch { onboarding, splash, map };

  // Reads "hasCompletedOnboarding" and creates the delegate.
  VendroskApp();
  ~VendroskApp();
  VendroskApp(const VendroskApp&) = delete;
  VendroskApp& operator=(const VendroskApp&) = delete;

  // What the onboarding branch shows in place of the window's own flow, given the binding that
  // ends onboarding (the program's short flow comes this way); null: the window's own flow.
  using OnboardingContent = std::function<std::shared_ptr<ui::View>(ui::declarative::Binding<bool>)>;
  void setOnboardingContent(OnboardingContent content) { onboardingContent_ = std::move(content); }

  // The platform's launch: the delegate is installed and finishes launching, then the phone's
  // window scene connects with the configuration the delegate picks and shows the content.
  // Returns the window.
  std::shared_ptr<ui::Window> launch(
      const ui::DisplayEnvironment& environment = ui::DisplayEnvironment::phone());

  ui::declarative::State<bool> isOnboardingComplete;
  ui::declarative::State<bool> justFinishedOnboarding{false};
  ui::declarative::State<bool> splashComplete{false};

  const std::shared_ptr<AppDelegate>& delegate() const { return adaptor_->delegate(); }
  const std::shared_ptr<ui::declarative::WindowScene>& windowScene() const { return scene_; }
  const std::shared_ptr<ui::Window>& window() const { return window_; }
  const std::shared_ptr<ui::declarative::HostingController>& host() const { return host_; }
  Branch branch() const { return branch_; }
  // The content of the branch shown (null for the others).
  std::shared_ptr<MapboxPlaceholderView> splashView() const;
  std::shared_ptr<NewOnboardingView> onboardingView() const;
  std::shared_ptr<AdvancedViewController> mapScreen() const;

 private:
  Branch currentBranch() const;
  void rootContent();
  // The splash's task: sleeps 2.5 s (a cancelled sleep ends it too), then ends the splash.
  ui::declarative::SleepingTask runSplash();

  std::shared_ptr<ui::declarative::ApplicationDelegateAdaptor<AppDelegate>> adaptor_;
  std::shared_ptr<ui::declarative::WindowScene> scene_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::declarative::HostingController> host_;
  OnboardingContent onboardingContent_;
  Branch branch_ = Branch::onboarding;
  bool shown_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vendrosk
