/*
 * Checks the one-line and multi-line address formats against addresses with parts missing, from a
 * full address down to an empty one.
 */
#include "kits/search/address_format.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressFormat, LeavesOutWhatIsMissing) {
  const struct {
    geo::Address address;
    const char* medium;
    std::vector<std::string> lines;
  } cases[] = {
      {{"Rue Grimaldi", "12", "98000", "Monaco"},
       "12 Rue Grimaldi, Monaco",
       {"12 Rue Grimaldi", "98000 Monaco"}},
      {{"Rue Grimaldi", "", "", ""}, "Rue Grimaldi", {"Rue Grimaldi"}},
      {{"", "", "98000", "Monaco"}, "Monaco", {"98000 Monaco"}},
      {{}, "", {}},
  };
  // Fields run street, house number, postcode, city: the one-line form leaves out the postcode,
  // and the lines put it before the city.
  for (const auto& c : cases) {
    EXPECT_EQ(search::formattedAddress(c.address), c.medium);
    EXPECT_EQ(search::formattedAddressLines(c.address), c.lines) << c.medium;
  }
}

}  // namespace
