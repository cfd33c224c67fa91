#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kits/geo/region.h"
#include "platform/location/coordinate.h"

namespace search {

// What an entry is; the order is the ranking order among equally good matches.
enum class EntryKind { place, poi, street, address };

// One thing a search can find, with its words folded once for matching.
struct IndexEntry {
  EntryKind kind = EntryKind::poi;
  std::string name;
  std::string description;  // what it is, for people: "Restaurant", "Suburb", "Street"
  geo::Address address;
  location::Coordinate coordinate;
  std::vector<std::u32string> nameWords;
  std::vector<std::u32string> addressWords;
};

// Everything searchable in a region: named places and points of interest, each named street once
// per connected stretch, and every address. Immutable once built.
class PlaceIndex {
 public:
  // Entries given as they are; their folded words are filled in from name and address.
  explicit PlaceIndex(std::vector<IndexEntry> entries);
  static PlaceIndex fromRegion(const geo::Region& region);
  // Entries whose folded words are already filled in (read back from a prepared file).
  static PlaceIndex withFoldedWords(std::vector<IndexEntry> entries);

  const std::vector<IndexEntry>& entries() const { return entries_; }

 private:
  std::vector<IndexEntry> entries_;
};

// Where searches get their index: null while it is still being built.
using PlaceIndexSource = std::function<std::shared_ptr<const PlaceIndex>()>;

}  // namespace search
