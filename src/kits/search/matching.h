#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kits/search/place_index.h"
#include "kits/search/scope.h"
#include "kits/search/search_error.h"
#include "platform/location/coordinate.h"

namespace search {

inline constexpr std::size_t kMaxSuggestions = 10;
inline constexpr std::size_t kMaxQueryCharacters = 256;

// How well a typed word matches a word of an entry; worse is greater.
enum class MatchQuality : std::uint8_t { exact, prefix, typo };

// How many edits a typed word of `length` characters may carry: none below 4, one up to 7, two
// beyond.
int toleratedTypos(std::size_t length);

// The quality of `typed` against `word`: equal, a prefix, or within the tolerated number of
// Damerau-Levenshtein edits (adjacent transpositions count as one) of a prefix of `word`.
std::optional<MatchQuality> wordMatch(const std::u32string& typed, const std::u32string& word);

// Which typed words an entry's name holds; the rest are in its address or description.
enum class NameMatch : std::uint8_t { every, some, none };

struct Match {
  EntryId entry = 0;
  NameMatch nameMatch = NameMatch::every;
  MatchQuality quality = MatchQuality::exact;  // of its worst-matching typed word
};

struct MatchResult {
  std::vector<Match> matches;
  std::optional<SearchError> error;
};

// What a search may return besides its text.
struct MatchOptions {
  std::optional<location::Coordinate> near;  // ranks nearer entries first among equals
  std::size_t limit = kMaxSuggestions;
  ScopeSet scopes = ScopeSet::all();  // entries of other scopes are left out
};

// The entries whose name, address or description has a word for every typed word, in any order
// (a house number typed after a street may be missing from the street itself), best first: those
// matched by their name before those matched by their address or description only, then by
// quality, then the better known, then by kind, then distance from `near` when given, then name.
// Case, accents and letters with strokes ("Ħ") do not count. Empty or blank queries give nothing;
// malformed or overlong ones an error.
MatchResult findMatches(const PlaceIndex& index, std::string_view query, const MatchOptions& options = {});

}  // namespace search
