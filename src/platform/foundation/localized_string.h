#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

using StringTable = std::map<std::string, std::string, std::less<>>;

// The text of `key` in the app's string table (resources/strings/en.json); the key itself when
// the table has no entry.
std::string localizedString(std::string_view key);
// As above, but `defaultValue` when the table has no entry.
std::string localizedString(std::string_view key, std::string_view defaultValue);

// Replaces the first "%@" of `format` with `argument`; "%%" becomes "%".
std::string formatString(std::string_view format, std::string_view argument);

// While alive, lookups use `table` instead of the shipped one (tests). Nests.
class ScopedStringTable {
 public:
  explicit ScopedStringTable(StringTable table);
  ~ScopedStringTable();
  ScopedStringTable(const ScopedStringTable&) = delete;
  ScopedStringTable& operator=(const ScopedStringTable&) = delete;
  const StringTable& table() const { return table_; }

 private:
  StringTable table_;
  ScopedStringTable* previous_;
};

}  // namespace foundation
