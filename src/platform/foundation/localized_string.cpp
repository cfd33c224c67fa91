/*
 * Resolves user-facing text from a key-to-text table. Lookups read the shipped JSON table, which
 * is loaded once on first use, unless a ScopedStringTable is alive; then the innermost one
 * answers. Scoped tables form a stack linked through previous_ and are pushed and popped under
 * tableMutex, so they must end in reverse order of creation. formatString does not use the tables;
 * it fills one argument into a format string.
 */
#include "platform/foundation/localized_string.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"

namespace foundation {

namespace {
using Table = StringTable;

std::mutex tableMutex;
ScopedStringTable* activeTable = nullptr;  // guarded by tableMutex

// The shipped table, read once. A missing or broken table leaves every text showing its key,
// which is what a missing entry shows anyway; one line says why.
const Table& shippedTable() {
  // A function-local static, so the file is read once even when the first lookups come from
  // several threads at the same time.
  static const Table table = [] {
    Table loaded;
    const auto file = Bundle::main().resourcePath("strings/en.json");
    std::ifstream in(file);
    // With exceptions off, a parse error gives a discarded value instead of throwing. The object
    // check below rejects that value, just as it rejects a missing file or a top-level array.
    const auto document = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) {
      log("Strings: could not read " + file.string() + "; showing keys");
      return loaded;
    }
    // Entries whose value is not a string are skipped, so they behave like missing keys.
    for (const auto& [key, value] : document.items())
      if (value.is_string()) loaded.emplace(key, value.get<std::string>());
    return loaded;
  }();
  return table;
}

std::optional<std::string> lookup(std::string_view key) {
  std::lock_guard lock(tableMutex);
  // The lock covers both choosing the table and the find, so a scoped table cannot be swapped in
  // or out between the two.
  const Table& table = activeTable ? activeTable->table() : shippedTable();
  if (auto it = table.find(key); it != table.end()) return it->second;
  return std::nullopt;
}
}  // namespace

std::string localizedString(std::string_view key) {
  return localizedString(key, "");
}

std::string localizedString(std::string_view key, std::string_view defaultValue) {
  if (auto text = lookup(key)) return *text;
  // An empty default means "show the key".
  return std::string(defaultValue.empty() ? key : defaultValue);
}

// Worked: format "%@ used 100%% of %@" with argument "Disk" gives "Disk used 100% of %@". Only the
// first "%@" is replaced, and a lone "%" at the very end is copied as it is.
std::string formatString(std::string_view format, std::string_view argument) {
  std::string out;
  out.reserve(format.size() + argument.size());
  bool substituted = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (format[i + 1] == '@' && !substituted) {
        out += argument;
        substituted = true;
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

ScopedStringTable::ScopedStringTable(StringTable table) : table_(std::move(table)) {
  std::lock_guard lock(tableMutex);
  previous_ = activeTable;
  activeTable = this;
}

ScopedStringTable::~ScopedStringTable() {
  std::lock_guard lock(tableMutex);
  activeTable = previous_;
}

}  // namespace foundation
