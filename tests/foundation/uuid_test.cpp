/*
 * Checks UUID's text form, parsing, generator override and hashing. Random ids are drawn 200 times
 * and each must be 36 characters, upper case, version 4 and a variant of 8, 9, A or B, with no
 * repeats. Parsing accepts either case but refuses any other shape. A ScopedUUIDGenerator takes
 * over UUID::random() for its scope, and an inner one hands back to the outer when it ends.
 */
#include "platform/foundation/uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

namespace foundation {
namespace {

TEST(UUIDTest, RandomIdsAreCanonicalUpperCaseVersion4AndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string text = UUID::random().uuidString();
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos) << text;
    // Index 14 is the first digit of the third group, the version digit.
    EXPECT_EQ(text[14], '4') << text;
    // Index 19 opens the fourth group; its top bits give the variant.
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 200u);
}

TEST(UUIDTest, ParsesEitherCaseAndRejectsEverythingElse) {
  const auto upper = UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  const auto lower = UUID::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
  ASSERT_TRUE(upper && lower);
  EXPECT_EQ(*upper, *lower);
  EXPECT_EQ(lower->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

  // Each input breaks one rule: empty, no dashes, one digit short or long, an underscore, a
  // non-hex G, a dash moved, or a leading space.
  for (const char* bad : {"", "not-a-uuid", "E621E1F8C36C495A93FC0C247A3E6E5F",
                          "E621E1F8-C36C-495A-93FC-0C247A3E6E5", "E621E1F8-C36C-495A-93FC-0C247A3E6E5FF",
                          "E621E1F8-C36C-495A-93FC_0C247A3E6E5F", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                          "E621E1F-8C36C-495A-93FC-0C247A3E6E5F", " E621E1F8-C36C-495A-93FC-0C247A3E6E5"}) {
    EXPECT_FALSE(UUID::parse(bad)) << bad;
  }
}

TEST(UUIDTest, AScopedGeneratorMakesIdsDeterministicAndNests) {
  const UUID before = UUID::random();
  {
    ScopedUUIDGenerator sequential(ScopedUUIDGenerator::sequential());
    EXPECT_EQ(UUID::random().uuidString(), "00000000-0000-0000-0000-000000000001");
    {
      ScopedUUIDGenerator fixed([] { return *UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"); });
      EXPECT_EQ(UUID::random().uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    }
    // The fixed generator's call did not advance the sequential count, so it resumes at 2.
    EXPECT_EQ(UUID::random().uuidString(), "00000000-0000-0000-0000-000000000002");
  }
  EXPECT_NE(UUID::random(), before);
  // Two copies of one id collapse into one entry, so hash and equality agree.
  std::unordered_set<UUID> hashed{before, before};
  EXPECT_EQ(hashed.size(), 1u);
}

}  // namespace
}  // namespace foundation
