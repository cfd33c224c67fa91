#pragma once

#include <string>
#include <vector>

#include "kits/geo/region.h"

namespace search {

// Medium style, one line: "12 Rue Grimaldi, Monaco" (house number and street, then the city);
// "" for an empty address.
std::string formattedAddress(const geo::Address& address);

// Full style, as lines: {"12 Rue Grimaldi", "98000 Monaco"}; lines with nothing in them are left
// out.
std::vector<std::string> formattedAddressLines(const geo::Address& address);

}  // namespace search
