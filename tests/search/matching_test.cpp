#include "kits/search/matching.h"

#include <gtest/gtest.h>

#include "search/fixture_places.h"

namespace {

const search::PlaceIndex& fixtureIndex() {
  static const auto index = search::PlaceIndex::fromRegion(searchtest::fixtureRegion());
  return index;
}

std::string firstName(std::string_view query, std::optional<location::Coordinate> near = std::nullopt) {
  const auto result = search::findMatches(fixtureIndex(), query, {.near = near});
  EXPECT_FALSE(result.error) << query;
  return result.matches.empty() ? "" : std::string(fixtureIndex().name(result.matches.front().entry));
}

TEST(Matching, FindsTheBestEntryFirst) {
  const std::pair<const char*, const char*> cases[] = {
      {"eglise", "Église Sainte-Dévote"},  // accents and case fold away
      {"EGLISE sainte", "Église Sainte-Dévote"},
      {"devote eglise", "Église Sainte-Dévote"},    // words in any order
      {"musee oceano", "Musée Océanographique"},    // prefixes
      {"oceanografique", "Musée Océanographique"},  // two edits in a long word
      {"cafe", "Café de Paris"},                    // equally good matches go by name
      {"casnio", "Café de Paris"},                  // a transposition, found by its address
      {"paris", "Café de Paris"},                   // exact beats prefix (Parisienne)
      {"monte", "Monte-Carlo"},                     // places before points of interest
      {"grimaldi", "Grimaldi Café"},                // points of interest before streets and addresses
      {"grimaldo", "Grimaldi Café"},                // one typo in an 8-letter word
      {"rue grimaldi", "Rue Grimaldi"},             // streets before addresses
      {"12 grimaldi", "12 Rue Grimaldi"},
      {"Sainte-Dévote", "Église Sainte-Dévote"},
  };
  for (const auto& [query, expected] : cases) EXPECT_EQ(firstName(query), expected) << query;
}

TEST(Matching, ToleratesTyposOnlyInLongEnoughWords) {
  const std::u32string rue = U"rue", rux = U"rux";
  EXPECT_FALSE(search::wordMatch(rux, rue));  // three letters: no typo
  EXPECT_EQ(search::wordMatch(U"cafr", U"cafe"), search::MatchQuality::typo);
  EXPECT_FALSE(search::wordMatch(U"cfar", U"cafe"));  // two edits in four letters
  EXPECT_EQ(search::wordMatch(U"grmialdi", U"grimaldi"), search::MatchQuality::typo);
  EXPECT_FALSE(search::wordMatch(U"gxmxaxdi", U"grimaldi"));  // three edits
  EXPECT_TRUE(search::findMatches(fixtureIndex(), "zzz").matches.empty());
  EXPECT_TRUE(search::findMatches(fixtureIndex(), "eglise zzz").matches.empty());  // every word must match
}

TEST(Matching, RanksNearerEntriesFirstWhenALocationIsKnown) {
  EXPECT_EQ(firstName("pharmacie", searchtest::kPort), "Pharmacie du Port");
  EXPECT_EQ(firstName("pharmacie", searchtest::kRocher), "Pharmacie du Rocher");
}

// What a person types: words run together, a Roman number as a figure, the kind of place, a
// house number after the street, letters with strokes typed plain; and what comes first for it:
// a match in the name before one in the address only, the better known before the obscure.
TEST(Matching, FindsWhatAPersonMeansFirst) {
  using search::EntryKind;
  const auto entry = [](EntryKind kind, const char* name, const char* kindWords, std::uint8_t prominence,
                        geo::Address address = {}) {
    search::IndexEntry e;
    e.kind = kind;
    e.name = name;
    e.kindWords = kindWords;
    e.description = kindWords;
    e.prominence = prominence;
    e.address = std::move(address);
    return e;
  };
  const search::PlaceIndex index({
      entry(EntryKind::poi, "Casino", "Supermarket", 0),
      entry(EntryKind::poi, "Casino de Monte-Carlo", "Casino", 3),
      entry(EntryKind::poi, "Stars'n'Bars", "Pub", 0, {"Quai Antoine 1er", "6", "", "Monaco"}),
      entry(EntryKind::poi, "Bar Monaco", "Pub", 0),
      entry(EntryKind::poi, "Stade Louis II", "Stadium", 2),
      entry(EntryKind::poi, "Hermitage", "Hotel", 0),
      entry(EntryKind::poi, "Hermitage Gardens", "Park", 0),
      entry(EntryKind::place, "Il-Ħamrun", "Town", 5),
      entry(EntryKind::poi, "Hamrunner Café", "Café", 0),
      entry(EntryKind::street, "Rue Grimaldi", "Street", 0),
      entry(EntryKind::address, "14 Rue Grimaldi", "Address", 0, {"Rue Grimaldi", "14", "", ""}),
  });
  const auto first = [&](std::string_view query) {
    const auto result = search::findMatches(index, query);
    return result.matches.empty() ? std::string() : std::string(index.name(result.matches.front().entry));
  };
  const std::pair<const char*, const char*> cases[] = {
      {"casino", "Casino de Monte-Carlo"},  // equal matches: the better known
      {"monaco", "Bar Monaco"},             // the name before the address
      {"montecarlo", "Casino de Monte-Carlo"},
      {"stade louis 2", "Stade Louis II"},
      {"louis ii", "Stade Louis II"},
      {"hotel hermitage", "Hermitage"},
      {"hermitage hotel", "Hermitage"},
      {"hamrun", "Il-Ħamrun"},
      {"rue grimaldi 14", "14 Rue Grimaldi"},
      {"rue grimaldi 12", "Rue Grimaldi"},  // no such address: the street
  };
  for (const auto& [query, expected] : cases) EXPECT_EQ(first(query), expected) << query;
  // A house number alone, or after a word that is no street, finds no street.
  EXPECT_TRUE(search::findMatches(index, "12").matches.empty());
  EXPECT_TRUE(search::findMatches(index, "hermitage 12").matches.empty());
  // Single letters and malformed numerals stay words: "Louis V" is not "Louis 5".
  EXPECT_TRUE(search::findMatches(index, "louis 5").matches.empty());
}

TEST(Matching, GivesAtMostTenSuggestions) {
  std::vector<search::IndexEntry> entries(25);
  for (auto& entry : entries) entry.name = "Boulangerie";
  const search::PlaceIndex index(entries);
  EXPECT_EQ(search::findMatches(index, "boul").matches.size(), 10u);
}

TEST(Matching, BlankQueriesGiveNothingAndBadOnesAnError) {
  for (const char* blank : {"", "   ", " \t\n"}) {
    const auto result = search::findMatches(fixtureIndex(), blank);
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(result.matches.empty());
  }
  const auto notUtf8 = search::findMatches(fixtureIndex(), "caf\xc3");
  ASSERT_TRUE(notUtf8.error);
  EXPECT_EQ(notUtf8.error->code, search::SearchError::Code::invalidQuery);
  EXPECT_NE(notUtf8.error->description.find("UTF-8"), std::string::npos);

  // 256 characters are fine, even when each takes two bytes; 257 are too many.
  std::string longest;
  for (int i = 0; i < 256; ++i) longest += "é";
  EXPECT_FALSE(search::findMatches(fixtureIndex(), longest).error);
  const auto tooLong = search::findMatches(fixtureIndex(), longest + "e");
  ASSERT_TRUE(tooLong.error);
  EXPECT_NE(tooLong.error->description.find("256"), std::string::npos);
}

// Whatever lands in the search box answers with a list (maybe empty) or an error, at once.
TEST(Matching, StrangeQueriesGiveAListOrAnError) {
  const std::string tenThousand(10000, 'x');
  std::string manyWords;
  for (int i = 0; i < 80; ++i) manyWords += "zz ";  // 240 characters, 80 words
  const std::pair<std::string, bool> cases[] = {
      {"\xf0\x9f\x8d\x95\xf0\x9f\x8d\x95\xf0\x9f\x8d\x95", false},  // emoji only: no words
      {"\xd9\x85\xd9\x88\xd9\x86\xd8\xa7\xd9\x83\xd9\x88", false},  // right-to-left: Arabic "Monaco"
      {"\xe2\x80\x8f\xe2\x80\x8e\xe2\x80\xae", false},              // direction marks only
      {tenThousand, true},
      {manyWords, false},
      {std::string("caf\0e", 5), false},
  };
  for (const auto& [query, isError] : cases) {
    const auto result = search::findMatches(fixtureIndex(), query);
    EXPECT_EQ(result.error.has_value(), isError) << query.substr(0, 20);
    EXPECT_TRUE(result.matches.empty()) << query.substr(0, 20);
  }
}

}  // namespace
