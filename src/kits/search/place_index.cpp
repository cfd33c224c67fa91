#include "kits/search/place_index.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>

#include "kits/search/address_format.h"
#include "platform/foundation/text.h"

namespace search {
namespace {

// "place_of_worship" -> "Place of worship".
std::string describedCategory(std::string_view value) {
  std::string text(value);
  for (char& c : text)
    if (c == '_') c = ' ';
  return foundation::withFirstCharacterUppercased(text);
}

IndexEntry entryForPlace(const geo::Place& place) {
  IndexEntry entry;
  entry.address = place.address.toAddress();
  entry.coordinate = place.coordinate;
  switch (place.kind) {
    case geo::PlaceKind::settlement:
      entry.kind = EntryKind::place;
      entry.scope = scopeOfSettlement(place.categoryValue);
      break;
    case geo::PlaceKind::poi:
      entry.kind = EntryKind::poi;
      entry.scope = Scope::pointOfInterest;
      break;
    case geo::PlaceKind::address:
      entry.kind = EntryKind::address;
      entry.scope = Scope::address;
      break;
  }
  if (entry.kind == EntryKind::address) {
    entry.name = entry.address.houseNumber + " " + entry.address.street;
    entry.description = "Address";
  } else {
    entry.name = std::string(place.name);
    entry.description = describedCategory(place.categoryValue);
  }
  return entry;
}

// Smallest-index representative with path halving: roads of one name sharing a node join.
std::size_t root(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// One entry per street name per connected stretch, placed at the middle node of the stretch's
// first road so that the point lies on the street.
void addStreets(const geo::Region& region, std::vector<IndexEntry>& entries) {
  std::map<std::string, std::vector<geo::RoadIndex>> roadsByName;
  const geo::Roads allRoads = region.roads();
  for (geo::RoadIndex r = 0; r < allRoads.size(); ++r) {
    if (const std::string_view name = allRoads[r].name; !name.empty())
      roadsByName[std::string(name)].push_back(r);
  }
  for (const auto& [name, roads] : roadsByName) {
    std::vector<std::size_t> parent(roads.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::map<geo::NodeIndex, std::size_t> firstRoadAt;
    for (std::size_t i = 0; i < roads.size(); ++i) {
      for (geo::NodeIndex node : region.roads()[roads[i]].nodes) {
        auto [it, inserted] = firstRoadAt.try_emplace(node, i);
        if (!inserted) parent[root(parent, i)] = root(parent, it->second);
      }
    }
    for (std::size_t i = 0; i < roads.size(); ++i) {
      if (root(parent, i) != i) continue;
      const geo::Road& road = region.roads()[roads[i]];
      IndexEntry entry;
      entry.kind = EntryKind::street;
      entry.scope = Scope::address;
      entry.name = name;
      entry.description = "Street";
      entry.coordinate = region.nodes()[road.nodes[road.nodes.size() / 2]].coordinate;
      entries.push_back(std::move(entry));
    }
  }
}

}  // namespace

std::uint8_t PlaceIndex::sharedPrefixLength(std::u32string_view a, std::u32string_view b) {
  const std::size_t n = std::min({a.size(), b.size(), std::size_t{255}});
  std::size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  return static_cast<std::uint8_t>(i);
}

PlaceIndex::PlaceIndex(const std::vector<IndexEntry>& entries, std::string countryCode)
    : countryCode_(std::move(countryCode)) {
  // Texts: each distinct one once; offset 0 is the empty text.
  std::vector<char> pool{'\0'};
  std::unordered_map<std::string, TextRef> texts{{std::string(), 0}};
  const auto intern = [&](const std::string& value) {
    const auto [it, inserted] = texts.try_emplace(value, static_cast<TextRef>(pool.size()));
    if (inserted) {
      pool.insert(pool.end(), value.begin(), value.end());
      pool.push_back('\0');
    }
    return it->second;
  };
  // Words: numbered as first met, then put in order.
  std::unordered_map<std::u32string, WordId> wordIds;
  std::vector<std::u32string> wordList;
  std::vector<std::pair<WordId, EntryId>> uses;
  entries_.reserve(entries.size());
  std::vector<WordId> entryWords;
  for (EntryId id = 0; id < entries.size(); ++id) {
    const IndexEntry& e = entries[id];
    entries_.push_back({e.coordinate, intern(e.name), intern(e.description), intern(e.address.street),
                        intern(e.address.houseNumber), intern(e.address.postcode), intern(e.address.city),
                        e.kind, e.scope});
    entryWords.clear();
    for (const std::string& source : {e.name, formattedAddress(e.address)}) {
      for (std::u32string& folded : foundation::foldedWords(source)) {
        const auto [it, inserted] =
            wordIds.try_emplace(std::move(folded), static_cast<WordId>(wordList.size()));
        if (inserted) wordList.push_back(it->first);
        entryWords.push_back(it->second);
      }
    }
    std::sort(entryWords.begin(), entryWords.end());
    entryWords.erase(std::unique(entryWords.begin(), entryWords.end()), entryWords.end());
    for (WordId w : entryWords) uses.emplace_back(w, id);
  }
  texts = {};
  wordIds = {};

  std::vector<WordId> order(wordList.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](WordId a, WordId b) { return wordList[a] < wordList[b]; });
  std::vector<WordId> rank(wordList.size());
  std::vector<char32_t> words;
  wordStarts_.reserve(wordList.size() + 1);
  sharedPrefix_.reserve(wordList.size());
  for (WordId r = 0; r < order.size(); ++r) {
    rank[order[r]] = r;
    const std::u32string& w = wordList[order[r]];
    sharedPrefix_.push_back(r == 0 ? 0 : sharedPrefixLength(wordList[order[r - 1]], w));
    wordStarts_.push_back(static_cast<std::uint32_t>(words.size()));
    words.insert(words.end(), w.begin(), w.end());
  }
  wordStarts_.push_back(static_cast<std::uint32_t>(words.size()));

  // Postings by counting: uses come in entry order, so each word's list is ascending.
  postingStarts_.assign(wordList.size() + 1, 0);
  for (const auto& [w, id] : uses) ++postingStarts_[rank[w] + 1];
  std::partial_sum(postingStarts_.begin(), postingStarts_.end(), postingStarts_.begin());
  postings_.resize(uses.size());
  std::vector<std::uint32_t> next(postingStarts_.begin(), postingStarts_.end() - 1);
  for (const auto& [w, id] : uses) postings_[next[rank[w]]++] = id;
  pool.shrink_to_fit();
  words.shrink_to_fit();
  pool_ = std::move(pool);
  words_ = std::move(words);
}

PlaceIndex PlaceIndex::fromRegion(std::shared_ptr<const geo::Region> region) {
  std::vector<IndexEntry> entries;
  entries.reserve(region->places().size());
  for (const geo::Place& place : region->places()) entries.push_back(entryForPlace(place));
  addStreets(*region, entries);
  PlaceIndex index(entries, region->countryCode());
  index.region_ = std::move(region);
  return index;
}

IndexEntry PlaceIndex::entry(EntryId id) const {
  const StoredEntry& e = entries_[id];
  return {e.kind,
          e.scope,
          std::string(text(e.name)),
          std::string(text(e.description)),
          {std::string(text(e.street)), std::string(text(e.houseNumber)), std::string(text(e.postcode)),
           std::string(text(e.city))},
          e.coordinate};
}

}  // namespace search
