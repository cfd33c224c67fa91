#include <gtest/gtest.h>

#include <algorithm>

#include "kits/geo/osm/extract_reader.h"
#include "kits/geo/region.h"
#include "kits/search/matching.h"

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

}  // namespace
