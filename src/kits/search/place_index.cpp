#include "kits/search/place_index.h"

#include <map>
#include <numeric>

#include "kits/search/address_format.h"
#include "platform/foundation/text.h"

namespace search {
namespace {

// "place_of_worship" -> "Place of worship".
std::string describedCategory(const std::string& value) {
  std::string text = value;
  for (char& c : text)
    if (c == '_') c = ' ';
  return foundation::withFirstCharacterUppercased(text);
}

EntryKind kindOf(geo::PlaceKind kind) {
  switch (kind) {
    case geo::PlaceKind::settlement:
      return EntryKind::place;
    case geo::PlaceKind::poi:
      return EntryKind::poi;
    case geo::PlaceKind::address:
      return EntryKind::address;
  }
  return EntryKind::poi;
}

IndexEntry entryForPlace(const geo::Place& place) {
  IndexEntry entry;
  entry.kind = kindOf(place.kind);
  entry.address = place.address;
  entry.coordinate = place.coordinate;
  if (entry.kind == EntryKind::address) {
    entry.name = place.address.houseNumber + " " + place.address.street;
    entry.description = "Address";
  } else {
    entry.name = place.name;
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
  for (geo::RoadIndex r = 0; r < region.roads().size(); ++r) {
    if (!region.roads()[r].name.empty()) roadsByName[region.roads()[r].name].push_back(r);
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
      entry.name = name;
      entry.description = "Street";
      entry.coordinate = region.nodes()[road.nodes[road.nodes.size() / 2]].coordinate;
      entries.push_back(std::move(entry));
    }
  }
}

}  // namespace

PlaceIndex::PlaceIndex(std::vector<IndexEntry> entries) : entries_(std::move(entries)) {
  for (IndexEntry& entry : entries_) {
    entry.nameWords = foundation::foldedWords(entry.name);
    entry.addressWords = foundation::foldedWords(formattedAddress(entry.address));
  }
}

PlaceIndex PlaceIndex::withFoldedWords(std::vector<IndexEntry> entries) {
  PlaceIndex index(std::vector<IndexEntry>{});
  index.entries_ = std::move(entries);
  return index;
}

PlaceIndex PlaceIndex::fromRegion(const geo::Region& region) {
  std::vector<IndexEntry> entries;
  for (const geo::Place& place : region.places()) entries.push_back(entryForPlace(place));
  addStreets(region, entries);
  return PlaceIndex(std::move(entries));
}

}  // namespace search
