#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kits/geo/array.h"
#include "kits/geo/region.h"
#include "kits/search/scope.h"
#include "platform/location/coordinate.h"

namespace search {

// What an entry is; the order is the ranking order among equally good matches.
enum class EntryKind : std::uint8_t { place, poi, street, address };

// One thing a search can find.
struct IndexEntry {
  EntryKind kind = EntryKind::poi;
  Scope scope = Scope::pointOfInterest;
  std::string name;
  // What it is and where, for people: "Restaurant · Monte-Carlo", "Street · La Condamine"; ""
  // when neither is known.
  std::string description;
  geo::Address address;
  location::Coordinate coordinate;
  std::uint8_t prominence = 0;  // how well known: first among equal matches when greater
  // The kind of place in plain words ("Hotel"): found by search, and not kept beyond that (the
  // description says it).
  std::string kindWords;
};

// Where in an entry a word of the vocabulary is: its name counts most, and its kind is found
// only as typed, without typos (a misspelt word is likelier meant for a name).
enum class WordField : std::uint8_t { address, name, kind };

using EntryId = std::uint32_t;
using WordId = std::uint32_t;

// Everything searchable in a region, one entry per place a person means: named places and points
// of interest (the platforms, entrances and stops of one station, or things of one name and kind
// side by side, are one entry), each named street once however many pieces it is mapped in, and
// every address. Immutable once built.
//
// Kept compact for large regions: texts live once in a shared pool, and the folded words of every
// name, address and kind form a sorted vocabulary, each word with the ids of the entries
// using it and whether it is in the entry's name. A name's words are also there run together in
// pairs ("montecarlo") and with Roman numbers as figures ("louis ii" also as "2").
class PlaceIndex {
 public:
  // Entries given as they are (names may repeat: a name is stored once).
  explicit PlaceIndex(const std::vector<IndexEntry>& entries, std::string countryCode = {});
  // The index of a region, which it keeps for what placemarks need of it (roads, country).
  static PlaceIndex fromRegion(std::shared_ptr<const geo::Region> region);

  std::size_t size() const { return entries_.size(); }
  IndexEntry entry(EntryId id) const;
  std::string_view name(EntryId id) const { return text(entries_[id].name); }
  EntryKind kind(EntryId id) const { return entries_[id].kind; }
  Scope scope(EntryId id) const { return entries_[id].scope; }
  location::Coordinate coordinate(EntryId id) const { return entries_[id].coordinate; }

  // The vocabulary, in code point order.
  std::size_t wordCount() const { return wordStarts_.size() - 1; }
  std::u32string_view word(WordId id) const {
    return {words_.data() + wordStarts_[id], wordStarts_[id + 1] - wordStarts_[id]};
  }
  // How many leading characters the word shares with the one before it (at most 255).
  std::uint8_t sharedPrefixWithPrevious(WordId id) const { return sharedPrefix_[id]; }
  // The length of the prefix two words share, as kept for each word (at most 255).
  static std::uint8_t sharedPrefixLength(std::u32string_view a, std::u32string_view b);
  // The entries with that word in their name, address or kind, ascending.
  std::span<const EntryId> entriesWithWord(WordId id) const {
    return postings_.span().subspan(postingStarts_[id], postingStarts_[id + 1] - postingStarts_[id]);
  }
  // For each of those, in the same order, where in the entry the word is.
  std::span<const WordField> wordFields(WordId id) const {
    return fields_.span().subspan(postingStarts_[id], postingStarts_[id + 1] - postingStarts_[id]);
  }
  std::uint8_t prominence(EntryId id) const { return entries_[id].prominence; }

  // ISO 3166-1 code of the region's country ("MC"); "" when unknown.
  const std::string& countryCode() const { return countryCode_; }
  // The region the index was built from; null for an index built from entries.
  const std::shared_ptr<const geo::Region>& region() const { return region_; }

 private:
  // A prepared file holds the index as it lies in memory (place_index_file.cpp).
  friend void writePreparedPlaceIndex(const PlaceIndex& index, geo::PreparedFileWriter& file);
  friend std::optional<PlaceIndex> readPreparedPlaceIndex(const geo::PreparedFile& file);
  friend PlaceIndex placeIndexOf(std::shared_ptr<const geo::Region> region);

  using TextRef = std::uint32_t;  // offset of a NUL-terminated text in the pool
  struct StoredEntry {
    location::Coordinate coordinate;
    TextRef name, description, street, houseNumber, postcode, city;
    EntryKind kind;
    std::uint8_t prominence;
    Scope scope;
  };
  std::string_view text(TextRef ref) const { return std::string_view(pool_.data() + ref); }

  // Built here, or in place in a prepared file.
  geo::Array<StoredEntry> entries_;
  geo::Array<char> pool_;  // ends with a NUL
  geo::Array<char32_t> words_;
  geo::Array<std::uint32_t> wordStarts_;  // wordCount() + 1 offsets into words_
  geo::Array<std::uint8_t> sharedPrefix_;
  geo::Array<std::uint32_t> postingStarts_;  // wordCount() + 1 offsets into postings_
  geo::Array<EntryId> postings_;
  geo::Array<WordField> fields_;  // one for each posting
  std::string countryCode_;
  std::shared_ptr<const geo::Region> region_;
};

// Where searches get their index: null while it is still being built.
using PlaceIndexSource = std::function<std::shared_ptr<const PlaceIndex>()>;

}  // namespace search
