#include "app/App/settings_keys.h"

#include <gtest/gtest.h>

namespace vendrosk {
namespace {

// The keys name what earlier versions saved on users' devices; a renamed key would lose it.
TEST(SettingsKeys, StayTheStringsAlreadyStored) {
  EXPECT_EQ(settings_key::kHasCompletedOnboarding, "hasCompletedOnboarding");
  EXPECT_EQ(settings_key::kSelectedMapStyle, "selectedMapStyle");
  EXPECT_EQ(settings_key::kSavedQuestMarkers, "savedQuestMarkers");
}

}  // namespace
}  // namespace vendrosk
