/*
 * Produces a repeatable list of place entries for index benchmarks. A fixed-seed generator first
 * builds a pool of 40,000 capitalised names from two to four syllables. Each entry then gets a
 * random coordinate in a fixed latitude and longitude box and one of four kinds. Its text mixes
 * kind words, street words and names from the pool. The same count always gives the same entries.
 */
#include "generated_places.h"

#include <random>
#include <string>

namespace searchbench {
namespace {

// Every syllable starts with a lowercase ASCII letter, which the capitalising step relies on.
const char* const kSyllables[] = {"ba",  "ber", "ca",  "cel", "da",  "do",  "fa",  "fon", "ga",
                                  "gri", "la",  "lan", "ma",  "mar", "na",  "nel", "pa",  "por",
                                  "ra",  "ren", "sa",  "sel", "ta",  "tor", "va",  "vel", "lo",
                                  "mi",  "no",  "ri",  "si",  "te",  "qui", "zu",  "bé",  "ré"};
const char* const kKinds[] = {"Café",   "Boulangerie", "Pharmacie", "Hôtel", "Restaurant", "Église",
                              "Musée",  "Parc",        "Garage",    "École", "Librairie",  "Marché",
                              "Cinéma", "Théâtre",     "Banque",    "Gare",  "Piscine",    "Stade"};
const char* const kStreetKinds[] = {"Rue", "Avenue", "Boulevard", "Place", "Chemin", "Allée"};

}  // namespace

std::vector<search::IndexEntry> generatedPlaces(std::size_t count) {
  std::mt19937 random(20261214);
  // Uniform over 0 to n − 1; n must not be zero, since n − 1 would wrap around.
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  // About 40,000 invented proper names of two to four syllables.
  std::vector<std::string> names(40000);
  for (std::string& name : names) {
    // pick(3) gives 0 to 2, so each name has 2, 3 or 4 syllables.
    const std::size_t syllables = 2 + pick(3);
    for (std::size_t s = 0; s < syllables; ++s) name += kSyllables[pick(std::size(kSyllables))];
    // Shifts the ASCII first letter to upper case, e.g. "marlo" becomes "Marlo".
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
  }
  std::uniform_real_distribution<double> latitude(43.0, 51.0), longitude(-4.0, 8.0);
  std::vector<search::IndexEntry> entries(count);
  for (search::IndexEntry& entry : entries) {
    // Values 0 to 5 (60%) make points of interest, 6 and 7 (20%) streets, 8 (10%) addresses and 9
    // (10%) towns.
    const std::size_t kind = pick(10);
    entry.coordinate = {latitude(random), longitude(random)};
    if (kind < 6) {
      entry.kind = search::EntryKind::poi;
      entry.scope = search::Scope::pointOfInterest;
      entry.description = kKinds[pick(std::size(kKinds))];
      entry.name = entry.description + " " + names[pick(names.size())];
      // Kinds 0 to 2, half of the points of interest, get a second proper name, e.g. "Café Marlo
      // Tenba".
      if (kind < 3) entry.name += " " + names[pick(names.size())];
    } else if (kind < 8) {
      entry.kind = search::EntryKind::street;
      entry.scope = search::Scope::address;
      entry.description = "Street";
      entry.name = std::string(kStreetKinds[pick(std::size(kStreetKinds))]) + " " + names[pick(names.size())];
    } else if (kind < 9) {
      entry.kind = search::EntryKind::address;
      entry.scope = search::Scope::address;
      entry.description = "Address";
      entry.address = {
          std::string(kStreetKinds[pick(std::size(kStreetKinds))]) + " " + names[pick(names.size())],
          std::to_string(1 + pick(200)), std::to_string(10000 + pick(80000)), names[pick(names.size())]};
      entry.name = entry.address.houseNumber + " " + entry.address.street;
    } else {
      entry.kind = search::EntryKind::place;
      entry.scope = search::Scope::place;
      entry.description = "Town";
      entry.name = names[pick(names.size())];
    }
  }
  return entries;
}

}  // namespace searchbench
