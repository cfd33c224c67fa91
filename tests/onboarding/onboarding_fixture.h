#pragma once

#include <memory>

#include "app/Onboarding/new_onboarding_view.h"
#include "app_screen/app_screen_fixture.h"
#include "platform/ui/event_dispatch.h"
#include "support/impact_recorder.h"

namespace vendrosk::testing {

// A first launch of the app, driven through the onboarding as a user: taps land where the
// buttons are drawn, and the haptics are recorded.
class OnboardingTest : public AppScreenTest {
 protected:
  NewOnboardingView& firstLaunch() {
    launch(/*onboardingDone=*/false);
    app->window()->layoutNow();
    auto flow = app->onboardingView();
    EXPECT_TRUE(flow) << "the onboarding is not shown";
    return *flow;
  }

  // The page shown now, as its own type (null when another page is shown).
  template <typename Page>
  std::shared_ptr<Page> page() {
    auto flow = app->onboardingView();
    return flow ? std::dynamic_pointer_cast<Page>(flow->page()) : nullptr;
  }

  // A finger tap in the middle of the view as it is laid out now.
  void tap(const ui::View& view) {
    app->window()->layoutNow();
    ui::TouchInjector(*app->window()).tap(windowFrame(view).center());
  }

  std::shared_ptr<testsupport::ImpactRecorder> haptics = testsupport::ImpactRecorder::attach();
};

}  // namespace vendrosk::testing
