// A search for any text: an error, or at most the asked-for number of entries of the index, best
// first (name matches before the others), each matching in a scope that was allowed.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <tuple>

#include "kits/search/matching.h"

namespace {

const search::PlaceIndex& monacoIndex() {
  static const auto index = search::PlaceIndex::fromRegion(geo::Region::shared());
  return index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& index = monacoIndex();
  // The first byte picks the options: a limit, a scope left out and whether a location is known.
  const std::uint8_t choice = size > 0 ? data[0] : 0;
  search::MatchOptions options;
  options.limit = choice % 16;
  options.scopes = search::ScopeSet::all().without(static_cast<search::Scope>(1 << (choice % 9)));
  if (choice & 0x80) options.near = location::Coordinate{43.7384, 7.4246};
  const std::string_view query(reinterpret_cast<const char*>(data), size);
  const auto result = search::findMatches(index, size > 0 ? query.substr(1) : query, options);
  if (result.error && !result.matches.empty()) std::abort();
  if (result.matches.size() > options.limit) std::abort();
  for (std::size_t i = 0; i < result.matches.size(); ++i) {
    const auto& match = result.matches[i];
    if (match.entry >= index.size() || !options.scopes.contains(index.scope(match.entry))) std::abort();
    // Best first: by how much of the query the name holds, then by quality.
    if (i > 0 && std::tie(match.nameMatch, match.quality) <
                     std::tie(result.matches[i - 1].nameMatch, result.matches[i - 1].quality))
      std::abort();
  }
  return 0;
}
