/*
 * Checks lookups in the shipped string table and in tables a test installs with ScopedStringTable.
 * These tables nest, and each restores the outer table when it goes out of scope. Also checks that
 * formatString substitutes only one placeholder.
 */
#include "platform/foundation/localized_string.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

// Which keys the code needs is checked against the source in tests/app (string_table_test).
TEST(LocalizedStringTest, TheShippedTableHoldsSeparatorsAndFormatsVerbatim) {
  EXPECT_EQ(localizedString("ADDRESS_LINE_SEPARATOR", ", "), ", ");
  EXPECT_NE(localizedString("welcome_title").find("%@"), std::string::npos);
}

TEST(LocalizedStringTest, AMissingEntryShowsTheKeyOrTheGivenDefault) {
  ScopedStringTable table(StringTable{{"quest_list_title", "Quests"}});
  EXPECT_EQ(localizedString("quest_list_title"), "Quests");
  // With no entry and no default, the key itself comes back; with a default, the default comes
  // back.
  EXPECT_EQ(localizedString("search_placeholder"), "search_placeholder");
  EXPECT_EQ(localizedString("ADDRESS_LINE_SEPARATOR", ", "), ", ");
  {
    ScopedStringTable inner(StringTable{{"ADDRESS_LINE_SEPARATOR", " · "}});
    // The inner table's entry wins while it is in scope; once the block ends, the outer table
    // answers again.
    EXPECT_EQ(localizedString("ADDRESS_LINE_SEPARATOR", ", "), " · ");
  }
  EXPECT_EQ(localizedString("quest_list_title"), "Quests");
}

TEST(LocalizedStringTest, FormatReplacesTheFirstPlaceholderOnly) {
  EXPECT_EQ(formatString("Welcome to %@", "Vendrosk"), "Welcome to Vendrosk");
  EXPECT_EQ(formatString("%@ and %@", "A"), "A and %@");
  // "%%" collapses to a single percent before the placeholder is filled, and a lone trailing "%"
  // is left as is.
  EXPECT_EQ(formatString("100%% %@", "sure"), "100% sure");
  EXPECT_EQ(formatString("no placeholder", "x"), "no placeholder");
  EXPECT_EQ(formatString("trailing %", "x"), "trailing %");
  EXPECT_EQ(formatString("%@", "%@"), "%@");  // the argument is not re-scanned
}

}  // namespace
}  // namespace foundation
