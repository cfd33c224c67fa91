#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// A parsed URL reference (RFC 3986 syntax). Parsing fails on empty text, on characters a URL
// may not hold (spaces, quotes, non-ASCII, ...) and on broken percent escapes; relative
// references such as "styles/x" are valid and have no scheme.
class URL {
 public:
  static std::optional<URL> parse(std::string_view text);

  const std::string& absoluteString() const { return text_; }
  const std::optional<std::string>& scheme() const { return scheme_; }  // lower-cased
  const std::optional<std::string>& host() const { return host_; }      // present when non-empty
  bool isFileURL() const { return scheme_ == "file"; }

  friend bool operator==(const URL&, const URL&) = default;

 private:
  std::string text_;
  std::optional<std::string> scheme_;
  std::optional<std::string> host_;
};

}  // namespace foundation
