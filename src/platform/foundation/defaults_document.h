#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/user_defaults.h"

namespace foundation {

// The file form of UserDefaults: one JSON object whose members are the keys. Strings, booleans
// and numbers are themselves; data is {"$data": "<base64>"}; doubles JSON cannot spell are
// {"$double": "nan" | "inf" | "-inf"}.
struct DefaultsDocument {
  std::map<std::string, DefaultsValue, std::less<>> values;
  // Members the store cannot hold (null, lists, other objects, bad base64), in file order.
  std::vector<std::string> skippedKeys;
};

// The readable members of a defaults file; nullopt with `error` set when the text as a whole is
// not one JSON object. Never throws.
std::optional<DefaultsDocument> parseDefaultsDocument(std::string_view text, std::string& error);

// The file text of `values`: one member per key, two-space indented, ending with a new line; text
// that is not valid UTF-8 is written with replacement characters.
std::string writeDefaultsDocument(const std::map<std::string, DefaultsValue, std::less<>>& values);

}  // namespace foundation
