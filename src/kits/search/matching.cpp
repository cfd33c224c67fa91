#include "kits/search/matching.h"

#include <algorithm>
#include <tuple>

#include "platform/foundation/text.h"
#include "platform/location/geodesy.h"

namespace search {
namespace {

// Smallest optimal-string-alignment distance between `typed` and any prefix of `word`. The table
// lives in a per-thread buffer: a keystroke compares against every indexed word.
std::size_t prefixEditDistance(const std::u32string& typed, const std::u32string& word) {
  const std::size_t n = typed.size(), m = word.size(), w = m + 1;
  thread_local std::vector<std::size_t> table;
  table.resize((n + 1) * w);
  const auto d = [&](std::size_t i, std::size_t j) -> std::size_t& { return table[i * w + j]; };
  for (std::size_t i = 0; i <= n; ++i) d(i, 0) = i;
  for (std::size_t j = 0; j <= m; ++j) d(0, j) = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = typed[i - 1] == word[j - 1] ? 0 : 1;
      d(i, j) = std::min({d(i - 1, j) + 1, d(i, j - 1) + 1, d(i - 1, j - 1) + cost});
      if (i > 1 && j > 1 && typed[i - 1] == word[j - 2] && typed[i - 2] == word[j - 1])
        d(i, j) = std::min(d(i, j), d(i - 2, j - 2) + 1);
    }
  }
  const auto lastRow = table.begin() + static_cast<std::ptrdiff_t>(n * w);
  return *std::min_element(lastRow, lastRow + static_cast<std::ptrdiff_t>(w));
}

std::optional<MatchQuality> bestMatch(const std::u32string& typed, const IndexEntry& entry) {
  std::optional<MatchQuality> best;
  for (const auto* words : {&entry.nameWords, &entry.addressWords}) {
    for (const std::u32string& word : *words) {
      const auto quality = wordMatch(typed, word);
      if (quality && (!best || *quality < *best)) best = quality;
    }
  }
  return best;
}

}  // namespace

int toleratedTypos(std::size_t length) {
  if (length >= 8) return 2;
  if (length >= 4) return 1;
  return 0;
}

std::optional<MatchQuality> wordMatch(const std::u32string& typed, const std::u32string& word) {
  if (typed == word) return MatchQuality::exact;
  if (word.starts_with(typed)) return MatchQuality::prefix;
  const int tolerated = toleratedTypos(typed.size());
  if (tolerated > 0 && prefixEditDistance(typed, word) <= static_cast<std::size_t>(tolerated))
    return MatchQuality::typo;
  return std::nullopt;
}

MatchResult findMatches(const PlaceIndex& index, std::string_view query,
                        std::optional<location::Coordinate> near, std::size_t limit) {
  if (!foundation::isValidUtf8(query))
    return {{}, SearchError{SearchError::Code::invalidQuery, "The search text is not valid UTF-8."}};
  if (foundation::characterCount(query) > kMaxQueryCharacters) {
    return {{},
            SearchError{
                SearchError::Code::invalidQuery,
                "The search text is longer than " + std::to_string(kMaxQueryCharacters) + " characters."}};
  }
  const auto typedWords = foundation::foldedWords(query);
  if (typedWords.empty()) return {};

  struct Ranked {
    Match match;
    double distance;
  };
  std::vector<Ranked> ranked;
  for (const IndexEntry& entry : index.entries()) {
    MatchQuality worst = MatchQuality::exact;
    bool matched = true;
    for (const auto& typed : typedWords) {
      const auto quality = bestMatch(typed, entry);
      if (!quality) {
        matched = false;
        break;
      }
      worst = std::max(worst, *quality);
    }
    if (!matched) continue;
    const double distance = near ? location::distanceMeters(*near, entry.coordinate) : 0;
    ranked.push_back({{&entry, worst}, distance});
  }
  const auto key = [](const Ranked& r) {
    return std::tie(r.match.quality, r.match.entry->kind, r.distance, r.match.entry->name);
  };
  const auto better = [&](const Ranked& a, const Ranked& b) { return key(a) < key(b); };
  const std::size_t kept = std::min(limit, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end(), better);
  MatchResult result;
  for (std::size_t i = 0; i < kept; ++i) result.matches.push_back(ranked[i].match);
  return result;
}

}  // namespace search
