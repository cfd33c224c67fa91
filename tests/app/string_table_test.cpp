// Every key the code asks the string table for has an entry in the shipped table: the source is
// scanned for the lookup calls, so a new text cannot ship showing its key or an untranslatable
// built-in English.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "kits/navigation/route.h"
#include "platform/foundation/localized_string.h"
#include "platform/location/angles.h"

namespace vendrosk::testing {
namespace {

namespace fs = std::filesystem;

struct KeyScan {
  std::set<std::string> keys;
  // Keys built at run time as a literal prefix plus a computed name ("nav_compass_" + name).
  std::set<std::string> prefixes;
};

// The lookups: foundation::localizedString("key"...), the navigation kit's
// nav::localizedText("key", "English") and nav::localizedFormat("key", "English", {...}), and the
// helpers that take a key and look it up themselves.
KeyScan scanSources(const fs::path& root) {
  static const std::regex lookup(
      R"re((?:localizedString|localizedText|localizedFormat|makeRowButton)\(\s*"([^"]+)"(?!\s*\+))re");
  // An instruction with and without a road name: withRoad(step, "key", ...) reads "key" and "key_road".
  static const std::regex withRoad(R"re(withRoad\(\s*\w+,\s*"([^"]+)")re");
  static const std::regex prefix(R"re("([a-z]+_[a-z_]*_)"\s*\+)re");
  KeyScan scan;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h") continue;
    std::stringstream buffer;
    buffer << std::ifstream(entry.path()).rdbuf();
    const std::string source = buffer.str();
    auto each = [&](const std::regex& pattern, auto&& found) {
      for (std::sregex_iterator it(source.begin(), source.end(), pattern), end; it != end; ++it)
        found((*it)[1].str());
    };
    each(lookup, [&](const std::string& key) { scan.keys.insert(key); });
    each(withRoad, [&](const std::string& key) { scan.keys.insert({key, key + "_road"}); });
    each(prefix, [&](const std::string& p) { scan.prefixes.insert(p); });
  }
  return scan;
}

// The names each computed key form is completed with, from the same functions the code uses.
std::vector<std::string> completionsOf(const std::string& prefix) {
  std::vector<std::string> names;
  if (prefix == "nav_compass_") {
    for (int i = 0; i < 8; ++i) names.emplace_back(location::name(static_cast<location::CompassPoint>(i)));
  } else if (prefix == "nav_direction_") {
    for (int i = 0; i < 8; ++i) {
      std::string name(nav::toString(static_cast<nav::ManeuverDirection>(i)));
      std::replace(name.begin(), name.end(), ' ', '_');
      names.push_back(name);
    }
  }
  return names;
}

TEST(StringTableTest, EveryKeyTheCodeAsksForIsInTheShippedTable) {
  const KeyScan scan = scanSources(fs::path(VENDROSK_SOURCE_DIR) / "src");
  std::set<std::string> keys = scan.keys;
  for (const auto& prefix : scan.prefixes) {
    const auto names = completionsOf(prefix);
    EXPECT_FALSE(names.empty()) << "keys are built from \"" << prefix << "\": list its completions here";
    for (const auto& name : names) keys.insert(prefix + name);
  }
  // The scan sees the kit's texts and the app's own.
  ASSERT_TRUE(keys.contains("nav_route_error_no_route"));
  ASSERT_TRUE(keys.contains("nav_instruction_turn_road"));
  ASSERT_TRUE(keys.contains("nav_compass_northwest"));
  ASSERT_TRUE(keys.contains("navigation_start"));
  for (const auto& key : keys) {
    const std::string text = foundation::localizedString(key);
    EXPECT_NE(text, key) << "missing from resources/strings/en.json: " << key;
    EXPECT_FALSE(text.empty()) << key;
  }
}

}  // namespace
}  // namespace vendrosk::testing
