#include "platform/foundation/localized_string.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(LocalizedStringTest, TheShippedTableHasATextForEveryKeyTheAppUses) {
  const char* keys[] = {"search_placeholder",
                        "navigation_start",
                        "navigation_cancel",
                        "route_error_title",
                        "route_error_message",
                        "quest_save_button",
                        "quest_saved_label",
                        "quest_already_saved_label",
                        "quest_list_title",
                        "quest_list_done",
                        "quest_list_empty_title",
                        "quest_list_empty_subtitle",
                        "map_styles_title",
                        "style_picker_active",
                        "ADDRESS_LINE_SEPARATOR",
                        "onb_hero_title",
                        "onb_hero_subtitle",
                        "onb_hero_cta",
                        "onb_nav_title",
                        "onb_nav_subtitle",
                        "onb_carplay_title",
                        "onb_carplay_subtitle",
                        "onb_continue",
                        "onb_rate_title",
                        "onb_rate_subtitle",
                        "onb_rate_cta",
                        "onb_style_title",
                        "onb_style_subtitle",
                        "onb_style_cta",
                        "onboarding_next",
                        "welcome_title",
                        "welcome_subtitle",
                        "app_name",
                        "instructions_title",
                        "instruction_long_press_title",
                        "instruction_long_press_description",
                        "instruction_style_title",
                        "instruction_style_description",
                        "instruction_location_title",
                        "instruction_location_description",
                        "instruction_carplay_title",
                        "instruction_carplay_description",
                        "onboarding_get_started"};
  for (const char* key : keys) {
    const std::string text = localizedString(key);
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_NE(text, key) << key;
  }
  EXPECT_EQ(localizedString("ADDRESS_LINE_SEPARATOR", ", "), ", ");
  EXPECT_NE(localizedString("welcome_title").find("%@"), std::string::npos);
}

TEST(LocalizedStringTest, AMissingEntryShowsTheKeyOrTheGivenDefault) {
  ScopedStringTable table(StringTable{{"quest_list_title", "Quests"}});
  EXPECT_EQ(localizedString("quest_list_title"), "Quests");
  EXPECT_EQ(localizedString("search_placeholder"), "search_placeholder");
  EXPECT_EQ(localizedString("ADDRESS_LINE_SEPARATOR", ", "), ", ");
  {
    ScopedStringTable inner(StringTable{{"ADDRESS_LINE_SEPARATOR", " · "}});
    EXPECT_EQ(localizedString("ADDRESS_LINE_SEPARATOR", ", "), " · ");
  }
  EXPECT_EQ(localizedString("quest_list_title"), "Quests");
}

TEST(LocalizedStringTest, FormatReplacesTheFirstPlaceholderOnly) {
  EXPECT_EQ(formatString("Welcome to %@", "Vendrosk"), "Welcome to Vendrosk");
  EXPECT_EQ(formatString("%@ and %@", "A"), "A and %@");
  EXPECT_EQ(formatString("100%% %@", "sure"), "100% sure");
  EXPECT_EQ(formatString("no placeholder", "x"), "no placeholder");
  EXPECT_EQ(formatString("trailing %", "x"), "trailing %");
  EXPECT_EQ(formatString("%@", "%@"), "%@");  // the argument is not re-scanned
}

}  // namespace
}  // namespace foundation
