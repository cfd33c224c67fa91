#pragma once

#include <string_view>

// The user-defaults keys the app stores its settings under. They name data already saved on
// users' devices: renaming one loses what was stored under it.
namespace vendrosk::settings_key {

// Bool: the onboarding screen has been finished once.
inline constexpr std::string_view kHasCompletedOnboarding = "hasCompletedOnboarding";
// String: the URL of the chosen map style.
inline constexpr std::string_view kSelectedMapStyle = "selectedMapStyle";
// Data: the saved quests as a JSON array (see quest_marker.h).
inline constexpr std::string_view kSavedQuestMarkers = "savedQuestMarkers";

}  // namespace vendrosk::settings_key
