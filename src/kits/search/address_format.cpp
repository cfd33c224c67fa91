/*
 * Formats an address as one line or as lines, skipping empty parts.
 */
#include "kits/search/address_format.h"

namespace search {
namespace {

// The separator goes in only when both sides are non-empty, so no stray ", " or space appears.
std::string joined(const std::string& first, const std::string& second, const char* separator) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  return first + separator + second;
}

}  // namespace

std::string formattedAddress(const geo::Address& address) {
  return joined(joined(address.houseNumber, address.street, " "), address.city, ", ");
}

std::vector<std::string> formattedAddressLines(const geo::Address& address) {
  std::vector<std::string> lines;
  // With an empty postcode and city, the second line is empty and left out.
  for (std::string line :
       {joined(address.houseNumber, address.street, " "), joined(address.postcode, address.city, " ")}) {
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace search
