#include "kits/search/place_index.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "kits/search/address_format.h"
#include "kits/search/place_kind.h"
#include "platform/foundation/text.h"
#include "platform/location/angles.h"
#include "platform/location/geodesy.h"

namespace search {
namespace {

// How near two pieces of one thing lie to be one place to a person: the two stops of a bus line
// on either side of a road, the pieces of one street; the entrances of an underground station
// lie further apart.
constexpr double kSamePlaceMetres = 300;
constexpr double kSameStationMetres = 800;

double metresApart(location::Coordinate a, location::Coordinate b) {
  const double dy = (a.latitude - b.latitude) * location::kMetersPerDegreeLatitude;
  const double dx = (a.longitude - b.longitude) * location::kMetersPerDegreeLatitude *
                    std::cos(location::radians((a.latitude + b.latitude) / 2));
  return std::hypot(dx, dy);
}

// Smallest-index representative with path halving.
std::size_t root(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

void join(std::vector<std::size_t>& parent, std::size_t a, std::size_t b) {
  a = root(parent, a);
  b = root(parent, b);
  if (a != b) parent[std::max(a, b)] = std::min(a, b);
}

// Joins the items of `members` that lie near one another, sweeping them by latitude: `point`
// gives where an item lies, `reach(a, b)` how near items a and b must lie to join (at most
// `farthest` metres; 0 when they never join).
template <typename Point, typename Reach>
void joinNeighbours(std::vector<std::size_t> members, double farthest, const Point& point, const Reach& reach,
                    std::vector<std::size_t>& parent) {
  std::sort(members.begin(), members.end(),
            [&](std::size_t a, std::size_t b) { return point(a).latitude < point(b).latitude; });
  const double window = farthest / location::kMetersPerDegreeLatitude;
  for (std::size_t i = 0; i < members.size(); ++i) {
    for (std::size_t j = i + 1; j < members.size(); ++j) {
      const std::size_t a = members[i], b = members[j];
      if (point(b).latitude - point(a).latitude > window) break;
      if (metresApart(point(a), point(b)) <= reach(a, b)) join(parent, a, b);
    }
  }
}

// The settlements that name the part of town a place lies in, by latitude.
class Localities {
 public:
  explicit Localities(const geo::Region& region) {
    for (const geo::Place& place : region.places())
      if (const double reach = localityReachMetres(place); reach > 0)
        settlements_.push_back({place.coordinate, reach, std::string(place.name)});
    std::sort(settlements_.begin(), settlements_.end(),
              [](const Settlement& a, const Settlement& b) { return a.at.latitude < b.at.latitude; });
    for (const Settlement& s : settlements_) widest_ = std::max(widest_, s.reach);
  }

  // The name of the smallest settlement whose reach takes in `at` (the nearest of equals); ""
  // when none does.
  std::string_view around(location::Coordinate at) const {
    const double window = widest_ / location::kMetersPerDegreeLatitude;
    auto it = std::lower_bound(settlements_.begin(), settlements_.end(), at.latitude - window,
                               [](const Settlement& s, double latitude) { return s.at.latitude < latitude; });
    const Settlement* best = nullptr;
    double bestDistance = 0;
    for (; it != settlements_.end() && it->at.latitude <= at.latitude + window; ++it) {
      const double distance = metresApart(at, it->at);
      if (distance > it->reach) continue;
      if (!best || std::tie(it->reach, distance) < std::tie(best->reach, bestDistance)) {
        best = &*it;
        bestDistance = distance;
      }
    }
    return best ? std::string_view(best->name) : std::string_view();
  }

 private:
  struct Settlement {
    location::Coordinate at;
    double reach;
    std::string name;
  };
  std::vector<Settlement> settlements_;
  double widest_ = 0;
};

// "Bus stop · Monte-Carlo": the kind in plain words and the part of town; the locality alone
// when the kind has no words, unless the address says more ("" then, so that it shows).
std::string describedAs(std::string_view kind, std::string_view locality, const IndexEntry& entry) {
  if (locality == entry.name) locality = {};
  if (kind.empty() && !entry.address.street.empty()) return {};
  if (kind.empty() || locality.empty()) return std::string(kind.empty() ? locality : kind);
  return std::string(kind) + " · " + std::string(locality);
}

constexpr std::string_view kBuilding = "Building";

// A place as the index will hold it, with what merging and describing it needs.
struct PlaceDraft {
  IndexEntry entry;
  std::string_view kind;
  std::string sameName;  // the folded name: what "of one name" means
  bool transit = false;
};

PlaceDraft draftOf(const geo::Place& place) {
  PlaceDraft draft;
  IndexEntry& entry = draft.entry;
  entry.address = place.address.toAddress();
  entry.coordinate = place.coordinate;
  entry.prominence = prominenceOf(place);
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
  entry.name = entry.kind == EntryKind::address ? entry.address.houseNumber + " " + entry.address.street
                                                : std::string(place.name);
  draft.kind = plainKindOf(place);
  draft.transit = isTransitPlace(place);
  for (const std::u32string& word : foundation::foldedWords(entry.name)) {
    draft.sameName.append(reinterpret_cast<const char*>(word.data()), word.size() * sizeof(char32_t));
    draft.sameName.push_back('\0');
  }
  return draft;
}

// Which of the pieces of one place stands for it: the best known, then a station over its
// platforms and entrances, then one with an address.
auto standing(const PlaceDraft& d) {
  return std::tuple(d.entry.prominence,
                    d.kind == "Train station" || d.kind == "Station" || d.kind == "Bus station",
                    !d.entry.address.street.empty());
}

// Named places and points of interest, pieces of one place merged; addresses as they are.
void addPlaces(const geo::Region& region, const Localities& localities, std::vector<IndexEntry>& entries) {
  std::vector<PlaceDraft> drafts;
  drafts.reserve(region.places().size());
  for (const geo::Place& place : region.places()) drafts.push_back(draftOf(place));

  // Pieces of one name that are one thing to a person: of one kind, the parts of a station, or
  // a building and what is in it.
  std::vector<std::size_t> parent(drafts.size());
  std::iota(parent.begin(), parent.end(), 0);
  std::map<std::string_view, std::vector<std::size_t>> sameName;
  for (std::size_t i = 0; i < drafts.size(); ++i)
    if (drafts[i].entry.kind != EntryKind::address) sameName[drafts[i].sameName].push_back(i);
  const auto reach = [&](std::size_t a, std::size_t b) {
    const PlaceDraft &x = drafts[a], &y = drafts[b];
    if (x.transit && y.transit) return kSameStationMetres;
    if (x.entry.kind == EntryKind::place || y.entry.kind == EntryKind::place)
      return x.kind == y.kind ? kSamePlaceMetres : 0.0;
    return x.kind == y.kind || x.kind == kBuilding || y.kind == kBuilding ? kSamePlaceMetres : 0.0;
  };
  for (auto& [name, members] : sameName) {
    if (members.size() < 2) continue;
    joinNeighbours(
        std::move(members), kSameStationMetres, [&](std::size_t i) { return drafts[i].entry.coordinate; },
        reach, parent);
  }

  std::vector<std::size_t> chosen(drafts.size());
  std::iota(chosen.begin(), chosen.end(), 0);
  for (std::size_t i = 0; i < drafts.size(); ++i) {
    std::size_t& best = chosen[root(parent, i)];
    if (standing(drafts[i]) > standing(drafts[best])) best = i;
  }
  for (std::size_t i = 0; i < drafts.size(); ++i) {
    if (root(parent, i) != i) continue;
    PlaceDraft& draft = drafts[chosen[i]];
    // A settlement is said by its kind alone: which larger one it lies in, the points cannot tell.
    const std::string_view locality =
        draft.entry.kind == EntryKind::place ? std::string_view() : localities.around(draft.entry.coordinate);
    draft.entry.description = describedAs(draft.kind, locality, draft.entry);
    draft.entry.kindWords = draft.kind;
    entries.push_back(std::move(draft.entry));
  }
}

// One entry per street name per stretch of it, pieces of a street lying near one another
// (parted by a square, a bridge or a piece of another name) being one stretch; placed at the
// middle node of the stretch's longest road so that the point lies on the street.
void addStreets(const geo::Region& region, const Localities& localities, std::vector<IndexEntry>& entries) {
  std::map<std::string, std::vector<geo::RoadIndex>> roadsByName;
  const geo::Roads allRoads = region.roads();
  for (geo::RoadIndex r = 0; r < allRoads.size(); ++r) {
    if (const std::string_view name = allRoads[r].name; !name.empty())
      roadsByName[std::string(name)].push_back(r);
  }
  for (const auto& [name, roads] : roadsByName) {
    std::vector<std::size_t> parent(roads.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Roads sharing a node, then roads whose nodes come near one another.
    std::map<geo::NodeIndex, std::size_t> firstRoadAt;
    std::vector<std::pair<geo::NodeIndex, std::size_t>> nodes;
    for (std::size_t i = 0; i < roads.size(); ++i) {
      for (geo::NodeIndex node : allRoads[roads[i]].nodes) {
        auto [it, inserted] = firstRoadAt.try_emplace(node, i);
        if (!inserted)
          join(parent, i, it->second);
        else
          nodes.emplace_back(node, i);
      }
    }
    if (roads.size() > 1) {
      std::vector<std::size_t> members(nodes.size());
      std::iota(members.begin(), members.end(), 0);
      std::vector<std::size_t> nodeParent(nodes.size());
      std::iota(nodeParent.begin(), nodeParent.end(), 0);
      const auto at = [&](std::size_t n) { return region.nodes()[nodes[n].first].coordinate; };
      joinNeighbours(
          std::move(members), kSamePlaceMetres, at, [](std::size_t, std::size_t) { return kSamePlaceMetres; },
          nodeParent);
      for (std::size_t n = 0; n < nodes.size(); ++n)
        join(parent, nodes[n].second, nodes[root(nodeParent, n)].second);
    }
    std::vector<std::size_t> longest(roads.size());
    std::iota(longest.begin(), longest.end(), 0);
    for (std::size_t i = 0; i < roads.size(); ++i) {
      std::size_t& best = longest[root(parent, i)];
      if (allRoads[roads[i]].nodes.size() > allRoads[roads[best]].nodes.size()) best = i;
    }
    for (std::size_t i = 0; i < roads.size(); ++i) {
      if (root(parent, i) != i) continue;
      const geo::Road road = allRoads[roads[longest[i]]];
      IndexEntry entry;
      entry.kind = EntryKind::street;
      entry.scope = Scope::address;
      entry.name = name;
      entry.coordinate = region.nodes()[road.nodes[road.nodes.size() / 2]].coordinate;
      entry.description = describedAs("Street", localities.around(entry.coordinate), entry);
      entry.kindWords = "Street";
      entries.push_back(std::move(entry));
    }
  }
}

// "ii" -> 2 ... "xxxix" -> 39 for the Roman numbers in names ("Louis II"); nothing for other
// words, single letters included (a "V" or an "X" in a name is more often a letter).
std::optional<int> romanNumber(std::u32string_view word) {
  if (word.size() < 2 || word.size() > 6) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto digit = [](char32_t c) { return c == U'i' ? 1 : c == U'v' ? 5 : c == U'x' ? 10 : 0; };
    const int d = digit(word[i]);
    if (d == 0) return std::nullopt;
    value += i + 1 < word.size() && d < digit(word[i + 1]) ? -d : d;
  }
  // Only the one way of writing the value: "iiii" and "vx" are not numbers.
  static constexpr const char32_t* kTens[] = {U"", U"x", U"xx", U"xxx"};
  static constexpr const char32_t* kOnes[] = {U"",  U"i",  U"ii",  U"iii",  U"iv",
                                              U"v", U"vi", U"vii", U"viii", U"ix"};
  if (value < 2 || value > 39) return std::nullopt;
  if (std::u32string(kTens[value / 10]) + kOnes[value % 10] != word) return std::nullopt;
  return value;
}

// The words an entry is found by in its name: each folded word, each two neighbours run
// together, and Roman numbers as figures too.
std::vector<std::u32string> nameWords(std::string_view name) {
  std::vector<std::u32string> words = foundation::foldedWords(name);
  const std::size_t count = words.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 1 < count) words.push_back(words[i] + words[i + 1]);
    if (const auto number = romanNumber(words[i])) {
      const std::string figures = std::to_string(*number);
      words.emplace_back(figures.begin(), figures.end());
    }
  }
  return words;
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
  struct Use {
    WordId word;
    EntryId entry;
    WordField field;
  };
  std::vector<Use> uses;
  entries_.reserve(entries.size());
  std::vector<std::pair<WordId, WordField>> entryWords;
  const auto addWords = [&](std::vector<std::u32string> words, WordField field) {
    for (std::u32string& folded : words) {
      const auto [it, inserted] =
          wordIds.try_emplace(std::move(folded), static_cast<WordId>(wordList.size()));
      if (inserted) wordList.push_back(it->first);
      entryWords.emplace_back(it->second, field);
    }
  };
  for (EntryId id = 0; id < entries.size(); ++id) {
    const IndexEntry& e = entries[id];
    entries_.push_back({e.coordinate, intern(e.name), intern(e.description), intern(e.address.street),
                        intern(e.address.houseNumber), intern(e.address.postcode), intern(e.address.city),
                        e.kind, e.prominence, e.scope});
    entryWords.clear();
    // Added in the order of precedence: a word is kept once, for the first field it is in.
    addWords(nameWords(e.name), WordField::name);
    addWords(foundation::foldedWords(formattedAddress(e.address)), WordField::address);
    addWords(foundation::foldedWords(e.kindWords), WordField::kind);
    std::stable_sort(entryWords.begin(), entryWords.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    entryWords.erase(std::unique(entryWords.begin(), entryWords.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     entryWords.end());
    for (const auto& [w, field] : entryWords) uses.push_back({w, id, field});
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
  for (const Use& use : uses) ++postingStarts_[rank[use.word] + 1];
  std::partial_sum(postingStarts_.begin(), postingStarts_.end(), postingStarts_.begin());
  postings_.resize(uses.size());
  fields_.resize(uses.size());
  std::vector<std::uint32_t> next(postingStarts_.begin(), postingStarts_.end() - 1);
  for (const Use& use : uses) {
    const std::uint32_t at = next[rank[use.word]]++;
    postings_[at] = use.entry;
    fields_[at] = use.field;
  }
  pool.shrink_to_fit();
  words.shrink_to_fit();
  pool_ = std::move(pool);
  words_ = std::move(words);
}

PlaceIndex PlaceIndex::fromRegion(std::shared_ptr<const geo::Region> region) {
  std::vector<IndexEntry> entries;
  entries.reserve(region->places().size());
  const Localities localities(*region);
  addPlaces(*region, localities, entries);
  addStreets(*region, localities, entries);
  PlaceIndex index(entries, region->countryCode());
  index.region_ = std::move(region);
  return index;
}

IndexEntry PlaceIndex::entry(EntryId id) const {
  const StoredEntry& e = entries_[id];
  IndexEntry entry;
  entry.kind = e.kind;
  entry.scope = e.scope;
  entry.name = text(e.name);
  entry.description = text(e.description);
  entry.address = {std::string(text(e.street)), std::string(text(e.houseNumber)),
                   std::string(text(e.postcode)), std::string(text(e.city))};
  entry.coordinate = e.coordinate;
  entry.prominence = e.prominence;
  return entry;
}

}  // namespace search
