#include <gtest/gtest.h>

#include <algorithm>

#include "kits/geo/osm/extract_reader.h"
#include "kits/geo/region.h"
#include "kits/search/matching.h"
#include "platform/foundation/text.h"

namespace {

const search::PlaceIndex& monacoIndex() {
  static const auto index = [] {
    const auto loaded = geo::readExtract(std::string(VENDROSK_SOURCE_DIR) + "/data/regions/monaco.osm.pbf");
    EXPECT_TRUE(loaded) << loaded.error;
    return loaded ? search::PlaceIndex::fromRegion(loaded.region) : search::PlaceIndex({});
  }();
  return index;
}

std::vector<std::string> namesFound(std::string_view query) {
  const auto result = search::findMatches(monacoIndex(), query);
  EXPECT_FALSE(result.error) << query;
  std::vector<std::string> names;
  for (const auto& match : result.matches) names.emplace_back(monacoIndex().name(match.entry));
  return names;
}

TEST(MonacoSearch, FindsTheCasinoAndAChurchTypedWithoutAccents) {
  const auto casino = namesFound("casino");
  ASSERT_FALSE(casino.empty());
  EXPECT_NE(casino.front().find("Casino"), std::string::npos) << casino.front();

  // The extract spells some churches with the accent and some without; both must come up.
  const auto churches = namesFound("eglise");
  EXPECT_TRUE(std::any_of(churches.begin(), churches.end(), [](const std::string& name) {
    return name.starts_with("Église");
  })) << ::testing::PrintToString(churches);
}

// Queries people type, against the bundled region as the phone searches it from its default
// place: the place meant comes first or among the first three, and no two rows read alike.
TEST(MonacoSearch, QueriesFindThePlaceMeantInRowsThatDiffer) {
  struct Case {
    const char* query;
    const char* expected;
    std::size_t within;  // 1: first
  };
  const Case cases[] = {
      {"casino", "Casino de Monte Carlo", 1},
      {"monaco", "Monaco", 1},
      {"montecarlo", "Monte-Carlo", 1},
      {"stade louis 2", "Stade Louis II", 1},
      {"hotel hermitage", "Hermitage", 1},
      {"rue grimaldi 12", "Rue Grimaldi", 1},
      {"rue grimaldi", "Rue Grimaldi", 1},
      {"monaco monte carlo", "Monaco - Monte Carlo", 1},
      {"port de fontvieille", "Port de Fontvieille", 3},
      {"palais princier", "Palais Princier de Monaco", 1},
      {"musee oceanographique", "Musée Océanographique", 3},
  };
  const location::Coordinate harbour{43.73485, 7.42130};
  const auto& index = monacoIndex();
  for (const Case& c : cases) {
    const auto result = search::findMatches(index, c.query, {.near = harbour});
    ASSERT_FALSE(result.error) << c.query;
    std::vector<std::string> rows;
    for (const auto& match : result.matches) {
      const auto entry = index.entry(match.entry);
      rows.push_back(entry.name + " / " + entry.description);
    }
    const auto expected = std::find_if(result.matches.begin(), result.matches.end(),
                                       [&](const auto& m) { return index.name(m.entry) == c.expected; });
    EXPECT_LT(expected - result.matches.begin(), static_cast<std::ptrdiff_t>(c.within))
        << c.query << ": " << ::testing::PrintToString(rows);
    auto sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << c.query << " repeats a row: " << ::testing::PrintToString(rows);
  }
  // A word found only in the address, the city of half the region, does not put a pub on the list.
  for (const auto& match : search::findMatches(index, "monaco", {.near = harbour}).matches) {
    const auto words = foundation::foldedWords(index.name(match.entry));
    EXPECT_NE(std::find(words.begin(), words.end(), U"monaco"), words.end()) << index.name(match.entry);
  }
}

// Every description of the region is in plain words: never a tag value as the map data writes it.
TEST(MonacoSearch, DescriptionsAreInPlainWords) {
  const auto& index = monacoIndex();
  for (search::EntryId id = 0; id < index.size(); ++id) {
    const auto entry = index.entry(id);
    const std::string kind = entry.description.substr(0, entry.description.find(" · "));
    EXPECT_EQ(kind.find('_'), std::string::npos) << entry.name << ": " << entry.description;
    for (const char* raw : {"Yes", "Stop position", "Convenience", "Platform", "98000"})
      EXPECT_NE(kind, raw) << entry.name;
  }
  const std::pair<const char*, const char*> described[] = {
      {"Foyer Sainte-Dévote", "Building · Monaco-Ville"},
      {"Casino", "Convenience store · La Condamine"},
      {"Pont Sainte-Dévote", "Bus stop · Sainte-Dévote"},
  };
  for (const auto& [name, description] : described) {
    bool found = false;
    for (search::EntryId id = 0; id < index.size(); ++id)
      found |= index.name(id) == name && index.entry(id).description == description;
    EXPECT_TRUE(found) << name << " as " << description;
  }
}

}  // namespace
