/*
 * Describes a place from its classifying tag and its other tags: plainKindOf gives the words a
 * person reads, prominenceOf ranks how well known it is, isTransitPlace tells whether it belongs
 * to a stop or station, and localityReachMetres says how far a settlement's name reaches.
 * plainKindOf tries addresses first, then stop-like tags (worded from other tags by stopKind),
 * then a binary search of the sorted kKinds table on key and value, then words for the key alone.
 * The other functions compare categoryKey, categoryValue and tag values against fixed lists. Every
 * string returned points into static literals, so it stays valid after the place is gone.
 */
#include "kits/search/place_kind.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace search {
namespace {

// One row of wording: a tag key, a tag value (empty in the key-only table) and the words shown for
// them.
struct KindWords {
  std::string_view key, value, words;
};

// The kinds of place people search for, by the tag that classifies them; sorted by key and value
// for lookup.
constexpr KindWords kKinds[] = {
    {"aeroway", "aerodrome", "Airport"},
    {"aeroway", "helipad", "Helipad"},
    {"aeroway", "heliport", "Heliport"},
    {"aeroway", "terminal", "Airport terminal"},
    {"amenity", "arts_centre", "Arts centre"},
    {"amenity", "atm", "Cash machine"},
    {"amenity", "bank", "Bank"},
    {"amenity", "bar", "Bar"},
    {"amenity", "bicycle_rental", "Bicycle rental"},
    {"amenity", "biergarten", "Beer garden"},
    {"amenity", "bureau_de_change", "Currency exchange"},
    {"amenity", "bus_station", "Bus station"},
    {"amenity", "cafe", "Café"},
    {"amenity", "car_rental", "Car rental"},
    {"amenity", "car_wash", "Car wash"},
    {"amenity", "casino", "Casino"},
    {"amenity", "charging_station", "Charging station"},
    {"amenity", "cinema", "Cinema"},
    {"amenity", "clinic", "Clinic"},
    {"amenity", "college", "College"},
    {"amenity", "community_centre", "Community centre"},
    {"amenity", "conference_centre", "Conference centre"},
    {"amenity", "courthouse", "Courthouse"},
    {"amenity", "dentist", "Dentist"},
    {"amenity", "doctors", "Doctor"},
    {"amenity", "drinking_water", "Drinking water"},
    {"amenity", "embassy", "Embassy"},
    {"amenity", "fast_food", "Fast food"},
    {"amenity", "ferry_terminal", "Ferry terminal"},
    {"amenity", "fire_station", "Fire station"},
    {"amenity", "fountain", "Fountain"},
    {"amenity", "fuel", "Petrol station"},
    {"amenity", "hospital", "Hospital"},
    {"amenity", "ice_cream", "Ice cream"},
    {"amenity", "kindergarten", "Kindergarten"},
    {"amenity", "library", "Library"},
    {"amenity", "marketplace", "Market"},
    {"amenity", "nightclub", "Nightclub"},
    {"amenity", "nursing_home", "Nursing home"},
    {"amenity", "parking", "Car park"},
    {"amenity", "parking_entrance", "Car park entrance"},
    {"amenity", "pharmacy", "Pharmacy"},
    {"amenity", "place_of_worship", "Place of worship"},
    {"amenity", "police", "Police"},
    {"amenity", "post_box", "Post box"},
    {"amenity", "post_office", "Post office"},
    {"amenity", "prison", "Prison"},
    {"amenity", "pub", "Pub"},
    {"amenity", "public_bath", "Public bath"},
    {"amenity", "restaurant", "Restaurant"},
    {"amenity", "school", "School"},
    {"amenity", "social_facility", "Social services"},
    {"amenity", "taxi", "Taxi rank"},
    {"amenity", "theatre", "Theatre"},
    {"amenity", "toilets", "Toilets"},
    {"amenity", "townhall", "Town hall"},
    {"amenity", "university", "University"},
    {"amenity", "veterinary", "Vet"},
    {"building", "cathedral", "Cathedral"},
    {"building", "chapel", "Chapel"},
    {"building", "church", "Church"},
    {"building", "hotel", "Hotel"},
    {"building", "museum", "Museum"},
    {"building", "school", "School"},
    {"building", "stadium", "Stadium"},
    {"building", "train_station", "Train station"},
    {"historic", "castle", "Castle"},
    {"historic", "fort", "Fort"},
    {"historic", "memorial", "Memorial"},
    {"historic", "monument", "Monument"},
    {"historic", "ruins", "Ruins"},
    {"leisure", "fitness_centre", "Gym"},
    {"leisure", "garden", "Garden"},
    {"leisure", "marina", "Marina"},
    {"leisure", "park", "Park"},
    {"leisure", "pitch", "Sports pitch"},
    {"leisure", "playground", "Playground"},
    {"leisure", "sports_centre", "Sports centre"},
    {"leisure", "stadium", "Stadium"},
    {"leisure", "swimming_pool", "Swimming pool"},
    {"man_made", "lighthouse", "Lighthouse"},
    {"man_made", "pier", "Pier"},
    {"natural", "beach", "Beach"},
    {"natural", "cape", "Cape"},
    {"natural", "cave_entrance", "Cave"},
    {"natural", "peak", "Summit"},
    {"office", "company", "Company office"},
    {"office", "diplomatic", "Embassy"},
    {"office", "government", "Government office"},
    {"place", "borough", "Borough"},
    {"place", "city", "City"},
    {"place", "country", "Country"},
    {"place", "hamlet", "Hamlet"},
    {"place", "island", "Island"},
    {"place", "islet", "Islet"},
    {"place", "neighbourhood", "Neighbourhood"},
    {"place", "quarter", "Quarter"},
    {"place", "square", "Square"},
    {"place", "suburb", "Suburb"},
    {"place", "town", "Town"},
    {"place", "village", "Village"},
    {"public_transport", "station", "Station"},
    {"railway", "halt", "Train station"},
    {"railway", "station", "Train station"},
    {"railway", "subway_entrance", "Station entrance"},
    {"railway", "train_station_entrance", "Station entrance"},
    {"railway", "tram_stop", "Tram stop"},
    {"shop", "alcohol", "Off-licence"},
    {"shop", "bakery", "Bakery"},
    {"shop", "beauty", "Beauty salon"},
    {"shop", "books", "Bookshop"},
    {"shop", "boutique", "Boutique"},
    {"shop", "butcher", "Butcher"},
    {"shop", "car", "Car dealer"},
    {"shop", "car_repair", "Garage"},
    {"shop", "chocolate", "Chocolate shop"},
    {"shop", "clothes", "Clothes shop"},
    {"shop", "confectionery", "Sweet shop"},
    {"shop", "convenience", "Convenience store"},
    {"shop", "cosmetics", "Cosmetics shop"},
    {"shop", "deli", "Delicatessen"},
    {"shop", "department_store", "Department store"},
    {"shop", "electronics", "Electronics shop"},
    {"shop", "florist", "Florist"},
    {"shop", "gift", "Gift shop"},
    {"shop", "greengrocer", "Greengrocer"},
    {"shop", "hairdresser", "Hairdresser"},
    {"shop", "hardware", "Hardware shop"},
    {"shop", "jewelry", "Jeweller"},
    {"shop", "kiosk", "Kiosk"},
    {"shop", "mall", "Shopping centre"},
    {"shop", "mobile_phone", "Phone shop"},
    {"shop", "optician", "Optician"},
    {"shop", "perfumery", "Perfumery"},
    {"shop", "shoes", "Shoe shop"},
    {"shop", "sports", "Sports shop"},
    {"shop", "supermarket", "Supermarket"},
    {"shop", "tobacco", "Tobacconist"},
    {"shop", "toys", "Toy shop"},
    {"shop", "travel_agency", "Travel agent"},
    {"shop", "watches", "Watch shop"},
    {"shop", "wine", "Wine shop"},
    {"sport", "tennis", "Tennis club"},
    {"tourism", "apartment", "Holiday flat"},
    {"tourism", "aquarium", "Aquarium"},
    {"tourism", "artwork", "Artwork"},
    {"tourism", "attraction", "Sight"},
    {"tourism", "gallery", "Gallery"},
    {"tourism", "guest_house", "Guest house"},
    {"tourism", "hostel", "Hostel"},
    {"tourism", "hotel", "Hotel"},
    {"tourism", "information", "Tourist information"},
    {"tourism", "museum", "Museum"},
    {"tourism", "theme_park", "Theme park"},
    {"tourism", "viewpoint", "Viewpoint"},
    {"tourism", "zoo", "Zoo"},
};

// Fails the build when an entry is added out of order, because the lower_bound in plainKindOf
// depends on this order.
static_assert(std::is_sorted(std::begin(kKinds), std::end(kKinds),
                             [](const KindWords& a, const KindWords& b) {
                               // Pairs compare by key first, then by value, matching the order of
                               // the table rows.
                               return std::pair(a.key, a.value) < std::pair(b.key, b.value);
                             }));

// What a key says on its own when its value has no words of its own ("shop=yes").
constexpr KindWords kKeyWords[] = {
    {"building", "", "Building"},      {"craft", "", "Workshop"}, {"healthcare", "", "Health care"},
    {"historic", "", "Historic site"}, {"office", "", "Office"},  {"shop", "", "Shop"},
    {"sport", "", "Sports"},
};

// A linear scan, meant for the short lists of options written in place.
bool isOneOf(std::string_view value, std::initializer_list<std::string_view> options) {
  return std::find(options.begin(), options.end(), value) != options.end();
}

// The first tag with the key wins; an absent tag and an empty value both give an empty view, so
// callers cannot tell them apart.
std::string_view tagValue(const geo::Place& place, std::string_view key) {
  for (std::size_t i = 0; i < place.tags.size(); ++i) {
    const auto [k, v] = place.tags[i];
    if (k == key) return v;
  }
  return {};
}

// A stop as what stops there: a platform or stop position of buses is a bus stop.
std::string_view stopKind(const geo::Place& place) {
  // The checks run in order, so a stop tagged both bus=yes and tram=yes reads "Bus stop".
  if (tagValue(place, "highway") == "bus_stop" || tagValue(place, "bus") == "yes") return "Bus stop";
  if (tagValue(place, "tram") == "yes") return "Tram stop";
  if (tagValue(place, "train") == "yes" || tagValue(place, "railway") == "platform") return "Train platform";
  if (tagValue(place, "subway") == "yes") return "Metro stop";
  if (tagValue(place, "ferry") == "yes") return "Ferry stop";
  // A stop whose tags name no mode is still worded, as "Stop", never "".
  return "Stop";
}

}  // namespace

// For example, amenity=cafe is found in kKinds as "Café", shop=yes misses the table and reads
// "Shop" from the key words, and amenity=yes matches neither and gives "".
std::string_view plainKindOf(const geo::Place& place) {
  if (place.kind == geo::PlaceKind::address) return "Address";
  const std::string_view key = place.categoryKey, value = place.categoryValue;
  // Only these platform and stop values are worded from other tags; public_transport=station goes
  // on to the table and reads "Station".
  if ((key == "public_transport" && isOneOf(value, {"platform", "stop_position", "stop_area"})) ||
      (key == "railway" && isOneOf(value, {"platform", "stop"})))
    return stopKind(place);
  // lower_bound compares rows with the (key, value) pair directly and yields the first row not
  // below it.
  const auto found =
      std::lower_bound(std::begin(kKinds), std::end(kKinds), std::pair(key, value),
                       [](const KindWords& k, const std::pair<std::string_view, std::string_view>& p) {
                         return std::pair(k.key, k.value) < p;
                       });
  // lower_bound gives where the pair would go, so the row must still be checked for an exact
  // match.
  if (found != std::end(kKinds) && found->key == key && found->value == value) return found->words;
  // Reached only when the exact pair has no row; any value of a listed key then gets the key's
  // words.
  for (const KindWords& k : kKeyWords)
    if (k.key == key) return k.words;
  return {};
}

// A settlement starts from 1 to 7 by rank and any other place from 0, so the total is at most 10
// and fits a byte. A city with a wikidata tag and tourism=attraction scores 6 + 2 + 1 = 9.
std::uint8_t prominenceOf(const geo::Place& place) {
  int score = 0;
  if (place.kind == geo::PlaceKind::settlement) {
    const std::string_view value = place.categoryValue;
    score = isOneOf(value, {"country", "state", "region"})     ? 7
            : value == "city"                                  ? 6
            : value == "town"                                  ? 5
            : isOneOf(value, {"village", "suburb", "borough"}) ? 4
            : value == "quarter"                               ? 3
            : isOneOf(value, {"neighbourhood", "hamlet"})      ? 2
                                                               : 1;
  }
  // Either link adds 2, and both together still add only 2.
  if (!tagValue(place, "wikidata").empty() || !tagValue(place, "wikipedia").empty()) score += 2;
  const std::string_view tourism = tagValue(place, "tourism");
  // Any historic value counts, even one that kKinds does not word.
  if (isOneOf(tourism, {"attraction", "museum", "gallery", "viewpoint", "zoo", "aquarium", "theme_park"}) ||
      !tagValue(place, "historic").empty())
    score += 1;
  return static_cast<std::uint8_t>(score);
}

bool isTransitPlace(const geo::Place& place) {
  const std::string_view key = place.categoryKey, value = place.categoryValue;
  // Any public_transport key counts whatever its value, and a bus_stop highway tag counts whatever
  // the category.
  if (key == "public_transport" || tagValue(place, "highway") == "bus_stop") return true;
  if (key == "railway")
    return isOneOf(value, {"station", "halt", "stop", "platform", "subway_entrance", "train_station_entrance",
                           "tram_stop"});
  // Bus stations and train station buildings count only under these exact key and value pairs.
  return (key == "amenity" && value == "bus_station") || (key == "building" && value == "train_station");
}

double localityReachMetres(const geo::Place& place) {
  // Only settlements have a reach; every other kind gives 0.
  if (place.kind != geo::PlaceKind::settlement) return 0;
  const std::string_view value = place.categoryValue;
  // A town reaches 5000 m and a hamlet 800 m, while country, state or an unlisted value falls
  // through to 0.
  if (value == "city") return 10000;
  if (value == "town") return 5000;
  if (isOneOf(value, {"village", "suburb", "borough", "quarter"})) return 2000;
  if (isOneOf(value, {"neighbourhood", "hamlet"})) return 800;
  return 0;
}

}  // namespace search
