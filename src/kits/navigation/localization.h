#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace foundation {
class Bundle;
}

namespace nav {

// The bundle whose string tables translate the kit's texts (route errors, instructions). Until
// one is set the kit speaks its built-in English; once set, an entry in that bundle's tables
// takes precedence and the English text stays the fallback. Not owned.
void setLocalizationBundle(const foundation::Bundle* bundle);
const foundation::Bundle* localizationBundle();

// The text for `key`: the bundle's entry when a bundle is set and has one, else `english`.
std::string localizedText(std::string_view key, std::string_view english);

// As localizedText, then each "%@" of the text replaced in turn by the next argument. The
// arguments are inserted verbatim, so a "%@" inside one of them stays as it is.
std::string localizedFormat(std::string_view key, std::string_view english,
                            const std::vector<std::string_view>& arguments);

}  // namespace nav
