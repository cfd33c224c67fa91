/*
 * Builds the single line shown under a search result's name. It shortens the address lines by the
 * place's kind and adds a non-numeric region code for street-level kinds. The lines are joined
 * with a localised separator.
 */
#include "app/CarPlay/placemark_subtitle.h"

#include <cctype>
#include <vector>

#include "platform/foundation/localized_string.h"

namespace vendrosk {

namespace {

// The separator goes only between lines; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? separator : "") + lines[i];
  return text;
}

// The leading decimal digits' value; 0 when there are none ("CA" of "US-CA").
long leadingNumber(const std::string& text) {
  long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    value = value * 10 + (c - '0');
    // The cap also stops a long run of digits from overflowing a long.
    if (value > 1'000'000) break;  // only zero or not matters
  }
  return value;
}

}  // namespace

std::string placemarkSubtitle(const search::Placemark& place) {
  using search::Scope;
  if (place.formattedAddressLines.empty()) return place.description;
  std::vector<std::string> lines = place.formattedAddressLines;
  // The name counts as qualified when it contains ", ".
  const bool qualified = place.qualifiedName.value_or("").find(", ") != std::string::npos;
  if (place.scope == Scope::address) {
    // The street line repeats the name: drop it; otherwise the country at the end.
    if (qualified) {
      lines.erase(lines.begin());
    } else {
      lines.pop_back();
    }
  }
  const std::string separator = foundation::localizedString("ADDRESS_LINE_SEPARATOR", ", ");

  if (const auto& code = place.administrativeRegionCode) {
    // The part after the last hyphen, such as "CA" from "US-CA" or "75" from "FR-75"; without a
    // hyphen, the whole code.
    const std::string piece = code->substr(code->rfind('-') == std::string::npos ? 0 : code->rfind('-') + 1);
    // A non-numeric code keeps at most the first two lines. For example, an address with lines
    // "Springfield", "United States" and code "US-IL" gives "Springfield, United States, IL".
    // Regions, districts, places and postal codes get the two lines alone.
    if (leadingNumber(piece) == 0) {
      const std::vector<std::string> head(lines.begin(),
                                          lines.begin() + std::min<std::size_t>(2, lines.size()));
      const std::string text = joined(head, separator);
      switch (place.scope) {
        case Scope::region:
        case Scope::district:
        case Scope::place:
        case Scope::postalCode:
          return text;
        default:
          return text + separator + piece;
      }
    }
  }
  // A country whose code is numeric or missing gets no subtitle.
  if (place.scope == Scope::country) return "";
  // Lines of an unqualified name are joined with no separator at all.
  return joined(lines, qualified ? separator : "");
}

}  // namespace vendrosk
