#include "kits/map/style_url.h"

#include <cctype>
#include <system_error>

#include "platform/foundation/bundle.h"

namespace mapkit {
namespace {

// Host and path are raw substrings of the address, with no decoding.
struct ParsedURI {
  std::string scheme;
  std::string host;
  std::string path;
};

// scheme ":" ["//" host] path, with a scheme of a letter then letters, digits, "+", "-", ".".
std::optional<ParsedURI> parse(const std::string& uri) {
  // The first colon ends the scheme; a colon at position 0 would mean an empty scheme.
  const auto colon = uri.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  ParsedURI parsed;
  parsed.scheme = uri.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(parsed.scheme[0]))) return std::nullopt;
  for (char c : parsed.scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
  // Any whitespace or control character anywhere rejects the whole address.
  for (char c : uri)
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
      return std::nullopt;
  std::string rest = uri.substr(colon + 1);
  if (rest.rfind("//", 0) == 0) {
    rest = rest.substr(2);
    const auto slash = rest.find('/');
    parsed.host = rest.substr(0, slash);
    parsed.path = slash == std::string::npos ? std::string() : rest.substr(slash);
  } else {
    parsed.path = rest;
  }
  // Only the scheme is lower-cased, so "FILE:" matches "file", but a host such as "Styles" does
  // not match "styles".
  for (auto& c : parsed.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return parsed;
}

// Restricting ids to letters, digits, '-' and '_' keeps them a single file name under styles/,
// with no slashes or dots.
bool isStyleId(const std::string& id) {
  if (id.empty()) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

}  // namespace

bool isValidStyleURI(const std::string& uri) {
  auto parsed = parse(uri);
  return parsed && (parsed->scheme == "file" || !parsed->host.empty());
}

std::optional<std::filesystem::path> resolveStyleURI(const std::string& uri, std::string& error) {
  auto parsed = parse(uri);
  if (!parsed || (parsed->scheme != "file" && parsed->host.empty())) {
    error = "'" + uri + "' is not a valid style address";
    return std::nullopt;
  }
  std::filesystem::path file;
  if (parsed->scheme == "file") {
    // The path is used as written; "file:x.json", with no "//", gives a relative path taken
    // against the current directory.
    file = parsed->path;
  } else if (parsed->scheme == "mapbox" && parsed->host == "styles") {
    // "/<owner>/<id>"
    const std::string& path = parsed->path;
    // Examples: "/acme/streets" gives id "streets". "/acme" has no second slash, so the id is
    // empty and it is rejected. "//streets" has an empty owner. "/acme/a/b" gives an id "a/b",
    // which isStyleId rejects.
    const auto ownerEnd = path.find('/', 1);
    const std::string id = ownerEnd == std::string::npos ? std::string() : path.substr(ownerEnd + 1);
    if (path.size() < 2 || ownerEnd == 1 || !isStyleId(id)) {
      error = "'" + uri + "' does not name a style";
      return std::nullopt;
    }
    file = foundation::Bundle::main().resourcePath("styles/" + id + ".json");
  } else {
    error = "'" + uri + "': styles can only be loaded from bundled designs or files";
    return std::nullopt;
  }
  // The error_code overload makes a filesystem error count as "no style found" instead of
  // throwing.
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
    error = "no style found for '" + uri + "'";
    return std::nullopt;
  }
  return file;
}

}  // namespace mapkit
