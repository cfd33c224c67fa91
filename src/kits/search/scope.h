#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace search {

// What kind of place a result is, from the largest to the smallest.
enum class Scope : std::uint16_t {
  country = 1 << 0,
  region = 1 << 1,
  district = 1 << 2,
  postalCode = 1 << 3,
  place = 1 << 4,  // a city, town or village
  locality = 1 << 5,
  neighborhood = 1 << 6,
  address = 1 << 7,          // streets and house addresses
  pointOfInterest = 1 << 8,  // landmarks too
};

// A set of scopes: the scopes a geocode may answer with.
class ScopeSet {
 public:
  constexpr ScopeSet() = default;
  constexpr ScopeSet(std::initializer_list<Scope> scopes) {
    for (Scope s : scopes) bits_ |= static_cast<std::uint16_t>(s);
  }
  static constexpr ScopeSet all() {
    ScopeSet set;
    set.bits_ = (1 << 9) - 1;
    return set;
  }
  constexpr bool contains(Scope scope) const { return (bits_ & static_cast<std::uint16_t>(scope)) != 0; }
  constexpr ScopeSet without(Scope scope) const {
    ScopeSet set = *this;
    set.bits_ &= static_cast<std::uint16_t>(~static_cast<std::uint16_t>(scope));
    return set;
  }
  friend constexpr bool operator==(const ScopeSet&, const ScopeSet&) = default;

 private:
  std::uint16_t bits_ = 0;
};

// The scope of a settlement from its `place` tag value ("town" -> place, "suburb" -> locality).
Scope scopeOfSettlement(std::string_view placeValue);

}  // namespace search
