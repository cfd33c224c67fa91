#include "kits/search/matching.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "platform/foundation/text.h"
#include "platform/location/angles.h"

namespace search {
namespace {

// The edit-distance rows of one typed word against the words of the vocabulary, which is walked
// in order as a trie: words sharing a prefix share the rows of that prefix, and a prefix already
// too far from the typed word rules out every word that starts with it.
template <typename Vocabulary>
class VocabularyScan {
 public:
  VocabularyScan(const Vocabulary& index, const std::u32string& typed, int tolerated)
      : index_(index), typed_(typed), k_(static_cast<std::size_t>(tolerated)), width_(typed.size() + 1) {
    // Rows deeper than the typed word plus its tolerance are always too far.
    rows_.resize((typed.size() + k_ + 2) * width_);
    for (std::size_t i = 0; i < width_; ++i) row(0)[i] = i;
  }

  // Calls `found(word)` for every word one of whose prefixes is within the tolerance.
  template <typename Found>
  void run(Found&& found) {
    const WordId count = static_cast<WordId>(index_.wordCount());
    std::size_t valid = 0;  // rows 1..valid hold the prefixes of the word last looked at
    for (WordId r = 0; r < count;) {
      const std::u32string_view word = index_.word(r);
      std::size_t j = std::min<std::size_t>(r == 0 ? 0 : index_.sharedPrefixWithPrevious(r), valid) + 1;
      const std::size_t deepest = std::min(word.size(), typed_.size() + k_ + 1);
      bool decided = false;
      for (; j <= deepest; ++j) {
        const std::size_t smallest = fillRow(word, j);
        valid = j;
        if (row(j)[typed_.size()] <= k_) {
          // Every word starting with this prefix matches.
          const WordId end = endOfPrefix(r, j);
          for (WordId w = r; w < end; ++w) found(w);
          r = end;
          decided = true;
          break;
        }
        if (smallest > k_) {
          r = endOfPrefix(r, j);  // no word starting with this prefix can match
          decided = true;
          break;
        }
      }
      if (!decided) ++r;
    }
  }

 private:
  std::size_t* row(std::size_t j) { return rows_.data() + j * width_; }

  // Row j: distances of every prefix of the typed word to the first j letters of `word`.
  std::size_t fillRow(std::u32string_view word, std::size_t j) {
    std::size_t* current = row(j);
    const std::size_t* above = row(j - 1);
    current[0] = j;
    std::size_t smallest = j;
    for (std::size_t i = 1; i < width_; ++i) {
      const std::size_t cost = typed_[i - 1] == word[j - 1] ? 0 : 1;
      std::size_t d = std::min({above[i] + 1, current[i - 1] + 1, above[i - 1] + cost});
      if (i > 1 && j > 1 && typed_[i - 1] == word[j - 2] && typed_[i - 2] == word[j - 1])
        d = std::min(d, row(j - 2)[i - 2] + 1);
      current[i] = d;
      smallest = std::min(smallest, d);
    }
    return smallest;
  }

  // The first word after `r` that does not share r's first `depth` letters.
  WordId endOfPrefix(WordId r, std::size_t depth) const {
    const WordId count = static_cast<WordId>(index_.wordCount());
    WordId end = r + 1;
    while (end < count && index_.sharedPrefixWithPrevious(end) >= std::min<std::size_t>(depth, 255)) ++end;
    return end;
  }

  const Vocabulary& index_;
  const std::u32string& typed_;
  std::size_t k_;
  std::size_t width_;
  std::vector<std::size_t> rows_;
};

struct WordHit {
  WordId word;
  MatchQuality quality;
};

// The vocabulary words a typed word matches, with how well.
std::vector<WordHit> matchingWords(const PlaceIndex& index, const std::u32string& typed) {
  std::vector<WordHit> hits;
  const auto qualityOf = [&](std::u32string_view word) {
    if (word == typed) return MatchQuality::exact;
    return word.starts_with(typed) ? MatchQuality::prefix : MatchQuality::typo;
  };
  const int tolerated = toleratedTypos(typed.size());
  if (tolerated == 0) {
    // Prefixes only: one contiguous run of the sorted vocabulary.
    WordId lo = 0, hi = static_cast<WordId>(index.wordCount());
    while (lo < hi) {
      const WordId mid = lo + (hi - lo) / 2;
      if (index.word(mid) < std::u32string_view(typed))
        lo = mid + 1;
      else
        hi = mid;
    }
    for (WordId w = lo; w < index.wordCount() && index.word(w).starts_with(typed); ++w)
      hits.push_back({w, qualityOf(index.word(w))});
    return hits;
  }
  VocabularyScan<PlaceIndex>(index, typed, tolerated).run([&](WordId w) {
    hits.push_back({w, qualityOf(index.word(w))});
  });
  return hits;
}

// Per-entry marks of one search, reused between searches of a thread; a stamp tells this
// search's marks from older ones without clearing.
struct Scratch {
  std::vector<std::uint32_t> stamp;
  std::vector<std::uint8_t> wordsMatched;
  std::vector<std::uint8_t> wordsInName;  // typed words matched by a word of the name
  std::vector<std::uint8_t> currentInName;
  std::vector<MatchQuality> worst;
  std::vector<MatchQuality> current;
  std::uint32_t search = 0;

  void prepare(std::size_t size) {
    if (stamp.size() != size || search == UINT32_MAX) {
      stamp.assign(size, 0);
      wordsMatched.assign(size, 0);
      wordsInName.assign(size, 0);
      currentInName.assign(size, 0);
      worst.assign(size, MatchQuality::exact);
      current.assign(size, MatchQuality::exact);
      search = 0;
    }
    ++search;
  }
};

// Whether a hit of a typed word counts where the word lies in an entry: a kind only as typed.
bool counts(const WordHit& hit, WordField field) {
  return field != WordField::kind || hit.quality != MatchQuality::typo;
}

// A house number ("12", "12b", "7bis"): typed after a street, it narrows the street down to an
// address, and where the region has no such address the street itself is still meant.
bool isHouseNumber(const std::u32string& word) {
  return !word.empty() && word.front() >= U'0' && word.front() <= U'9';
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
  if (tolerated == 0) return std::nullopt;
  // The scan a search makes, over a vocabulary of this one word.
  struct OneWord {
    const std::u32string& only;
    std::size_t wordCount() const { return 1; }
    std::u32string_view word(WordId) const { return only; }
    std::uint8_t sharedPrefixWithPrevious(WordId) const { return 0; }
  };
  bool found = false;
  VocabularyScan<OneWord>(OneWord{word}, typed, tolerated).run([&](WordId) { found = true; });
  return found ? std::optional(MatchQuality::typo) : std::nullopt;
}

MatchResult findMatches(const PlaceIndex& index, std::string_view query, const MatchOptions& options) {
  if (!foundation::isValidUtf8(query))
    return {{}, SearchError{SearchError::Code::invalidQuery, "The search text is not valid UTF-8."}};
  if (foundation::characterCount(query) > kMaxQueryCharacters) {
    return {{},
            SearchError{
                SearchError::Code::invalidQuery,
                "The search text is longer than " + std::to_string(kMaxQueryCharacters) + " characters."}};
  }
  const auto typedWords = foundation::foldedWords(query);
  if (typedWords.empty() || index.size() == 0) return {};

  // The vocabulary words of each typed word; the rarest typed word picks the candidates. House
  // numbers come last and may go unmatched by streets.
  struct Typed {
    std::vector<WordHit> hits;
    std::size_t uses = 0;
    bool houseNumber = false;
  };
  const bool onlyNumbers = std::all_of(typedWords.begin(), typedWords.end(), isHouseNumber);
  std::vector<Typed> typed;
  for (const auto& word : typedWords) {
    Typed t{matchingWords(index, word), 0, !onlyNumbers && isHouseNumber(word)};
    for (const WordHit& hit : t.hits) t.uses += index.entriesWithWord(hit.word).size();
    if (t.uses == 0 && !t.houseNumber) return {};
    typed.push_back(std::move(t));
  }
  std::sort(typed.begin(), typed.end(), [](const Typed& a, const Typed& b) {
    return std::tie(a.houseNumber, a.uses) < std::tie(b.houseNumber, b.uses);
  });

  thread_local Scratch scratch;
  scratch.prepare(index.size());
  const std::uint32_t stamp = scratch.search;
  std::vector<EntryId> candidates;
  for (const WordHit& hit : typed.front().hits) {
    const auto entries = index.entriesWithWord(hit.word);
    const auto fields = index.wordFields(hit.word);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const EntryId e = entries[i];
      if (!counts(hit, fields[i])) continue;
      const std::uint8_t inName = fields[i] == WordField::name;
      if (scratch.stamp[e] != stamp) {
        if (!options.scopes.contains(index.scope(e))) continue;
        scratch.stamp[e] = stamp;
        scratch.wordsMatched[e] = 1;
        scratch.worst[e] = hit.quality;
        scratch.wordsInName[e] = inName;
        candidates.push_back(e);
      } else {
        scratch.worst[e] = std::min(scratch.worst[e], hit.quality);
        scratch.wordsInName[e] |= inName;
      }
    }
  }
  // Every further typed word keeps the candidates it matches too, at its best for each.
  std::vector<EntryId> withoutNumber;  // streets kept though the house number typed is not theirs
  for (std::size_t t = 1; t < typed.size() && !candidates.empty(); ++t) {
    const auto before = static_cast<std::uint8_t>(t), after = static_cast<std::uint8_t>(t + 1);
    for (const WordHit& hit : typed[t].hits) {
      const auto entries = index.entriesWithWord(hit.word);
      const auto fields = index.wordFields(hit.word);
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const EntryId e = entries[i];
        if (scratch.stamp[e] != stamp || !counts(hit, fields[i])) continue;
        const std::uint8_t inName = fields[i] == WordField::name;
        if (scratch.wordsMatched[e] == before) {
          scratch.wordsMatched[e] = after;
          scratch.current[e] = hit.quality;
          scratch.currentInName[e] = inName;
        } else if (scratch.wordsMatched[e] == after) {
          scratch.current[e] = std::min(scratch.current[e], hit.quality);
          scratch.currentInName[e] |= inName;
        }
      }
    }
    std::erase_if(candidates, [&](EntryId e) {
      if (scratch.wordsMatched[e] != after) {
        if (!typed[t].houseNumber || index.kind(e) != EntryKind::street) return true;
        scratch.wordsMatched[e] = after;
        withoutNumber.push_back(e);
        return false;
      }
      scratch.worst[e] = std::max(scratch.worst[e], scratch.current[e]);
      scratch.wordsInName[e] = static_cast<std::uint8_t>(scratch.wordsInName[e] + scratch.currentInName[e]);
      return false;
    });
  }

  // The street stands for an address only where no entry has the number.
  std::sort(withoutNumber.begin(), withoutNumber.end());
  withoutNumber.erase(std::unique(withoutNumber.begin(), withoutNumber.end()), withoutNumber.end());
  if (!withoutNumber.empty() && withoutNumber.size() < candidates.size()) {
    std::erase_if(candidates, [&](EntryId e) {
      return std::binary_search(withoutNumber.begin(), withoutNumber.end(), e);
    });
  }

  // A match in the name beats one in the address or description only; among equal matches the
  // better known comes first, then the kind of entry, then the nearer.
  struct Ranked {
    NameMatch nameMatch;
    MatchQuality quality;
    int obscurity;  // the prominence, negated
    EntryKind kind;
    double distance;  // squared, in degrees of latitude: enough to order by
    EntryId entry;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(candidates.size());
  const double lonScale = options.near ? std::cos(location::radians(options.near->latitude)) : 1;
  const std::size_t typedCount = typed.size();
  for (EntryId e : candidates) {
    double distance = 0;
    if (options.near) {
      const location::Coordinate c = index.coordinate(e);
      const double dy = c.latitude - options.near->latitude;
      const double dx = (c.longitude - options.near->longitude) * lonScale;
      distance = dx * dx + dy * dy;
    }
    const std::size_t inName = scratch.wordsInName[e];
    const NameMatch nameMatch = inName >= typedCount ? NameMatch::every
                                : inName > 0         ? NameMatch::some
                                                     : NameMatch::none;
    ranked.push_back({nameMatch, scratch.worst[e], -int{index.prominence(e)}, index.kind(e), distance, e});
  }
  const auto key = [](const Ranked& r) {
    return std::tie(r.nameMatch, r.quality, r.obscurity, r.kind, r.distance);
  };
  const auto better = [&](const Ranked& a, const Ranked& b) {
    if (key(a) != key(b)) return key(a) < key(b);
    const std::string_view nameA = index.name(a.entry), nameB = index.name(b.entry);
    return nameA != nameB ? nameA < nameB : a.entry < b.entry;
  };
  const std::size_t kept = std::min(options.limit, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept), ranked.end(), better);
  MatchResult result;
  result.matches.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i)
    result.matches.push_back({ranked[i].entry, ranked[i].nameMatch, ranked[i].quality});
  return result;
}

}  // namespace search
