/*
 * Checks the text helpers: counting, case-mapping and trimming by user-perceived characters, and
 * case mapping that depends on the locale. It also covers splitting into alphanumeric runs or on a
 * separator, parsing a leading integer with clamping, lists of case- and accent-folded words, and
 * UTF-8 validation. Most checks are tables run in a loop, and each streams its input on failure so
 * the report shows the offending text.
 */
#include "platform/foundation/text.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(TextTest, CountsCharactersAsTheUserSeesThem) {
  // Byte or code-point counts would differ: "e" plus a combining accent is two code points but one
  // character, a flag is two code points, and "\r\n" also counts as one character.
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0},
      {"ab", 2},
      {"abc", 3},
      {"Caf\u00e9", 4},                                   // precomposed é
      {"Cafe\u0301", 4},                                  // e + combining acute accent
      {"\U0001F1EB\U0001F1F7", 1},                        // a flag: two regional indicators
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},  // a family joined by zero-width joiners
      {"\u2764\uFE0F!", 2},                               // heart with a variation selector, then "!"
      {"日本", 2},
      {"\r\n", 1},
  };
  for (const auto& [text, count] : cases) EXPECT_EQ(characterCount(text), count) << text;
}

TEST(TextTest, FirstCharacterUpperCased) {
  // The initial can be longer than one code point: "ß" upper-cases to "SS", and a combining accent
  // stays with its base letter.
  const std::pair<const char*, const char*> cases[] = {
      {"8-bit", "8"},          {"western", "W"},  {"Night City", "N"},  {"", ""}, {"\u00e9t\u00e9", "\u00c9"},
      {"e\u0301x", "E\u0301"}, {"\u00dfx", "SS"}, {"\u03c9", "\u03a9"},
  };
  for (const auto& [text, first] : cases) EXPECT_EQ(firstCharacterUppercased(text), first) << text;
}

// Labels, the style pill's initial and backspace all treat text as user-perceived characters.
TEST(TextTest, UpperCasingInitialsAndBackspaceKeepWholeCharacters) {
  struct Case {
    const char* text;
    const char* upper;
    const char* initial;
    const char* afterBackspace;
  };
  // Each row gives the input, its full upper case, its upper-cased initial and the text after
  // backspace. Backspace on "Cafe" with a combining accent drops the e and the accent together,
  // leaving "Caf".
  const Case cases[] = {
      {"Sainte-D\u00e9vote", "SAINTE-D\u00c9VOTE", "S", "Sainte-D\u00e9vot"},
      {"Dragonni\u00e8re", "DRAGONNI\u00c8RE", "D", "Dragonni\u00e8r"},
      {"\u00e9t\u00e9", "\u00c9T\u00c9", "\u00c9", "\u00e9t"},
      {"Stra\u00dfe", "STRASSE", "S", "Stra\u00df"},
      {"e\u0301", "E\u0301", "E\u0301", ""},
      {"Cafe\u0301", "CAFE\u0301", "C", "Caf"},
      {"\U0001F1EB\U0001F1F7", "\U0001F1EB\U0001F1F7", "\U0001F1EB\U0001F1F7", ""},
      {"a\U0001F468\u200D\U0001F469\u200D\U0001F467", "A\U0001F468\u200D\U0001F469\u200D\U0001F467", "A",
       "a"},
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467x", "\U0001F468\u200D\U0001F469\u200D\U0001F467X",
       "\U0001F468\u200D\U0001F469\u200D\U0001F467", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"x\u2764\uFE0F", "X\u2764\uFE0F", "X", "x"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uppercased(c.text), c.upper) << c.text;
    EXPECT_EQ(firstCharacterUppercased(c.text), c.initial) << c.text;
    EXPECT_EQ(droppingLastCharacter(c.text), c.afterBackspace) << c.text;
  }
}

TEST(TextTest, CaseMappingFollowsTheLocale) {
  // The Turkish locale maps i to the dotted capital İ, while the default locale gives a plain I.
  EXPECT_EQ(uppercased("istanbul", "tr"), "\u0130STANBUL");
  EXPECT_EQ(uppercased("istanbul"), "ISTANBUL");
  EXPECT_EQ(withFirstCharacterLowercased("Turn left onto Rue Grimaldi"), "turn left onto Rue Grimaldi");
  // Only the first character changes; the later É stays upper case.
  EXPECT_EQ(withFirstCharacterLowercased("\u00c9tienne \u00c9"), "\u00e9tienne \u00c9");
  EXPECT_EQ(withFirstCharacterLowercased("I", "tr"), "\u0131");
  EXPECT_EQ(withFirstCharacterLowercased(""), "");
}

TEST(TextTest, AlphanumericRunsSplitAtEverythingElse) {
  using Runs = std::vector<std::string>;
  EXPECT_EQ(join(alphanumericRuns("Spider In New York"), "-"), "Spider-In-New-York");
  EXPECT_EQ(join(alphanumericRuns("8-bit"), "-"), "8-bit");
  EXPECT_EQ(join(alphanumericRuns("Default"), "-"), "Default");
  // Runs split at spaces, hyphens, punctuation and brackets; the superscript two counts as
  // alphanumeric and forms a run of its own.
  EXPECT_EQ(alphanumericRuns("  --São Paulo!! (²) "), (Runs{"São", "Paulo", "²"}));
  EXPECT_EQ(alphanumericRuns("Cafe\u0301/x"), (Runs{"Cafe\u0301", "x"}));  // marks belong to the run
  EXPECT_EQ(alphanumericRuns("!!"), Runs{});
}

TEST(TextTest, ComponentsAndIntegerValues) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(components("US-CA", "-"), (Pieces{"US", "CA"}));
  EXPECT_EQ(components("FR-06", "-"), (Pieces{"FR", "06"}));
  // Leading, trailing and doubled separators each yield an empty piece.
  EXPECT_EQ(components("-a--b-", "-"), (Pieces{"", "a", "", "b", ""}));
  // A separator of several characters is matched as a whole.
  EXPECT_EQ(components("Monaco, Monaco", ", "), (Pieces{"Monaco", "Monaco"}));
  EXPECT_EQ(components("none", ","), Pieces{"none"});

  // integerValue reads optional leading spaces and one sign, then digits up to the first
  // non-digit. No digits at all gives 0, and overflow clamps to INT64_MAX or INT64_MIN.
  const std::pair<const char*, std::int64_t> values[] = {
      {"CA", 0},
      {"06", 6},
      {"12abc", 12},
      {"  -7", -7},
      {"+3", 3},
      {"", 0},
      {"-", 0},
      {"99999999999999999999", INT64_MAX},
      {"-99999999999999999999", INT64_MIN},
      {"1 2", 1},
  };
  for (const auto& [text, value] : values) EXPECT_EQ(integerValue(text), value) << text;
}

TEST(TextTest, FoldedWordsIgnoreCaseAndAccents) {
  // Words split at anything not alphanumeric, hyphens included, and come back as UTF-32,
  // lower-cased with the accents removed.
  EXPECT_EQ(foldedWords("Église Sainte-Dévote"),
            (std::vector<std::u32string>{U"eglise", U"sainte", U"devote"}));
  // A precomposed letter and a letter with a combining accent fold alike; "ß" folds to "ss".
  EXPECT_EQ(foldedWords("Cafe\u0301 CAFÉ Straße"),
            (std::vector<std::u32string>{U"cafe", U"cafe", U"strasse"}));
  EXPECT_EQ(foldedWords("12, rue  Grimaldi"), (std::vector<std::u32string>{U"12", U"rue", U"grimaldi"}));
  // Text made only of separators gives an empty list.
  EXPECT_TRUE(foldedWords(" \t-, ").empty());
}

TEST(TextTest, FoldedWordsTakeLettersWithStrokesAndLigaturesAsTheirPlainLetters) {
  // Stroked letters and ligatures map to plain Latin spellings, some of them two letters long: Æ
  // becomes ae, Œ becomes oe and Þ becomes th.
  const std::pair<const char*, std::vector<std::u32string>> cases[] = {
      {"Il-Ħamrun", {U"il", U"hamrun"}},
      {"ĦAMRUN", {U"hamrun"}},
      {"Søborg Ærø", {U"soborg", U"aero"}},
      {"Łódź", {U"lodz"}},
      {"Đakovo", {U"dakovo"}},
      {"Œuvre Þingvellir", {U"oeuvre", U"thingvellir"}},
      // Other scripts keep their letters (case-folded).
      {"Μονακό Москва", {U"μονακο", U"москва"}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(foldedWords(text), words) << text;
}

TEST(TextTest, RecognisesMalformedUtf8) {
  for (const char* good : {"", "Café", "\xf0\x9f\x87\xb2\xf0\x9f\x87\xa8"})
    EXPECT_TRUE(isValidUtf8(good)) << good;
  // A stray continuation byte, a truncated sequence, an overlong slash and an encoded surrogate.
  for (const char* bad : {"\x80", "caf\xc3", "\xc0\xaf", "\xed\xa0\x80"})
    EXPECT_FALSE(isValidUtf8(bad)) << bad;
}

TEST(TextTest, FirstCharacterUpperCasedInPlace) {
  // Only the first character is upper-cased and the rest stays as written; with the Turkish
  // locale, i becomes İ.
  EXPECT_EQ(withFirstCharacterUppercased("place of worship"), "Place of worship");
  EXPECT_EQ(withFirstCharacterUppercased("église"), "Église");
  EXPECT_EQ(withFirstCharacterUppercased("istanbul", "tr"), "İstanbul");
  EXPECT_EQ(withFirstCharacterUppercased(""), "");
}

}  // namespace
}  // namespace foundation
