/*
 * Tests of the app delegate inside an AppEnvironment, which points files, defaults, analytics and
 * logs at folders and recorders owned by the test. They check that launching configures analytics
 * once and publishes the delegate through a link that does not own it. They check that the scene
 * configuration is chosen by exact role match, with one log line for the car template role. They
 * also check that the navigation provider is a single object even when several threads request it
 * first, and where history recordings are placed.
 */
#include "app/App/app_delegate.h"

#include <gtest/gtest.h>

#include <thread>

#include "app_environment.h"

namespace vendrosk {
namespace {

using foundation::SceneConfiguration;
using foundation::SceneSession;
namespace scene_role = foundation::scene_role;

class AppDelegateTest : public ::testing::Test {
 protected:
  testing::AppEnvironment env;
};

// shared() returns the delegate only while something else owns it; once the last owner resets it,
// shared() yields null.
TEST_F(AppDelegateTest, LaunchConfiguresAnalyticsOnceAndPublishesTheDelegateWithoutOwningIt) {
  auto delegate = std::make_shared<AppDelegate>();
  EXPECT_NE(AppDelegate::shared(), delegate);
  EXPECT_EQ(analytics::Analytics::configureCount(), 0);

  EXPECT_TRUE(delegate->didFinishLaunching());
  EXPECT_EQ(analytics::Analytics::configureCount(), 1);
  EXPECT_EQ(AppDelegate::shared(), delegate);
  EXPECT_EQ(delegate.use_count(), 1);  // the published link does not keep it alive

  delegate.reset();
  EXPECT_EQ(AppDelegate::shared(), nullptr);
}

TEST_F(AppDelegateTest, TheCarRoleGetsTheCarConfigurationAndOneLogLineEveryOtherRoleTheDefault) {
  const AppDelegate delegate;
  struct Case {
    std::string role;
    SceneConfiguration expected;
    bool logs;
  };
  // Only the exact car template role string selects the car configuration. A lowercase spelling,
  // another role and an empty role all fall back to the default, and each configuration carries
  // the role it was asked for.
  const Case cases[] = {
      {std::string(scene_role::kCarTemplateApplication),
       {"CarPlayConfiguration", std::string(scene_role::kCarTemplateApplication)},
       true},
      {std::string(scene_role::kWindowApplication),
       {"DefaultConfiguration", std::string(scene_role::kWindowApplication)},
       false},
      {"UIWindowSceneSessionRoleExternalDisplayNonInteractive",
       {"DefaultConfiguration", "UIWindowSceneSessionRoleExternalDisplayNonInteractive"},
       false},
      {"cptemplateapplicationscenesessionroleapplication",  // equality is exact
       {"DefaultConfiguration", "cptemplateapplicationscenesessionroleapplication"},
       false},
      {"", {"DefaultConfiguration", ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    // Logs are cleared per case, so each case's expected count of one line or none is checked on
    // its own.
    env.logs.clear();
    EXPECT_EQ(delegate.configurationForConnecting(SceneSession{c.role}), c.expected);
    if (c.logs) {
      EXPECT_EQ(env.logs.standardOutput(),
                std::vector<std::string>{
                    "[CarPlay] configurationForConnecting .carTemplateApplication → CarPlayConfiguration"});
    } else {
      EXPECT_TRUE(env.logs.standardOutput().empty());
    }
    EXPECT_TRUE(env.logs.systemLog().empty());
  }
}

TEST_F(AppDelegateTest, TheNavigationProviderIsOneObjectRecordingHistory) {
  // Six threads ask for the provider at once, and each must get the same pointer as a later call,
  // so the provider is created only once.
  std::vector<const nav::NavigationProvider*> seen(6);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t)
    threads.emplace_back([&seen, t] { seen[t] = AppDelegate::navigationProvider().get(); });
  for (auto& thread : threads) thread.join();
  const auto& provider = AppDelegate::navigationProvider();
  ASSERT_NE(provider, nullptr);
  for (const auto* p : seen) EXPECT_EQ(p, provider.get());
  ASSERT_TRUE(provider->config().historyRecording.has_value());
  EXPECT_EQ(provider->config().historyRecording->directory.filename(), "historyRecordings");
}

// Without Application Support, the directory falls back to the temporary folder; computing the
// path does not create the folder.
TEST_F(AppDelegateTest, HistoryGoesUnderApplicationSupportElseTheTemporaryFolder) {
  EXPECT_EQ(AppDelegate::historyRecordingDirectory(), env.root / "support" / "historyRecordings");
  foundation::paths::ScopedOverrides noSupport({.noApplicationSupport = true, .temporary = env.root / "tmp"});
  EXPECT_EQ(AppDelegate::historyRecordingDirectory(), env.root / "tmp" / "historyRecordings");
  EXPECT_FALSE(std::filesystem::exists(env.root / "tmp" / "historyRecordings"));  // not created here
}

}  // namespace
}  // namespace vendrosk
