/*
 * Validates a URL reference character by character, then picks out a lower-cased scheme and the
 * authority's host by position. The whole text is kept as given, and nothing past the host is
 * split out.
 */
#include "platform/foundation/url.h"

#include <cctype>

namespace foundation {

namespace {
bool isHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isAllowed(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isalnum(u)) return true;
  static constexpr std::string_view kOthers = "-._~:/?#[]@!$&'()*+,;=";
  return u < 0x80 && kOthers.find(c) != std::string_view::npos;
}
}  // namespace

std::optional<URL> URL::parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      // An escape needs two hex digits after the '%', so "%4" at the end or "%G1" fails; a good
      // escape is stepped over whole.
      if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
      i += 2;
    } else if (!isAllowed(text[i])) {
      return std::nullopt;
    }
  }
  // Only one fragment.
  if (const auto hash = text.find('#');
      hash != std::string_view::npos && text.find('#', hash + 1) != std::string_view::npos)
    return std::nullopt;

  URL url;
  url.text_ = std::string(text);
  std::string_view rest = text;
  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), ended by ":" before any "/", "?" or "#".
  const auto colon = text.find(':');
  // The colon must come before the first '/', '?' or '#' (npos when there is none), so
  // "styles/a:b" has no scheme while "HTTP:x" gets "http".
  if (colon != std::string_view::npos && colon > 0 && colon < text.find_first_of("/?#") &&
      std::isalpha(static_cast<unsigned char>(text[0]))) {
    bool schemeChars = true;
    for (char c : text.substr(0, colon))
      schemeChars =
          schemeChars && (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
    if (schemeChars) {
      std::string scheme(text.substr(0, colon));
      for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      url.scheme_ = std::move(scheme);
      rest = text.substr(colon + 1);
    }
  }
  if (rest.starts_with("//")) {
    std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    if (host.starts_with('[')) {
      // A bracketed IPv6 host keeps its brackets and colons, so "[::1]:8080" gives "[::1]"; with
      // no ']', npos + 1 wraps to 0 and no host is set.
      host = host.substr(0, host.find(']') + 1);
    } else if (const auto port = host.find(':'); port != std::string_view::npos) {
      host = host.substr(0, port);
    }
    if (!host.empty()) url.host_ = std::string(host);
  }
  return url;
}

}  // namespace foundation
