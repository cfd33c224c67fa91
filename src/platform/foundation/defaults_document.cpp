/*
 * Converts between the JSON text of a defaults file and the store's typed values. Parsing reads
 * one object and decodes each member on its own, so an unreadable member lands in skippedKeys
 * instead of failing the file. Writing maps each value back, tagging byte data and non-finite
 * doubles as one-member objects that decode reverses.
 */
#include "platform/foundation/defaults_document.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/foundation/base64.h"

namespace foundation {
namespace {

using nlohmann::json;

constexpr const char* kDataMember = "$data";
// JSON has no spelling for these doubles; they are stored as tagged text.
constexpr const char* kDoubleMember = "$double";

std::optional<DefaultsValue> decode(const json& value) {
  switch (value.type()) {
    case json::value_t::string:
      return value.get<std::string>();
    case json::value_t::boolean:
      return value.get<bool>();
    case json::value_t::number_integer:
      return value.get<std::int64_t>();
    case json::value_t::number_unsigned: {
      auto u = value.get<std::uint64_t>();
      // Unsigned values above INT64_MAX cannot be an int64, so they become doubles, which may
      // round them.
      if (u > static_cast<std::uint64_t>(INT64_MAX)) return static_cast<double>(u);
      return static_cast<std::int64_t>(u);
    }
    case json::value_t::number_float:
      return value.get<double>();
    case json::value_t::object: {
      // A tagged object must hold its tag as its only member, so {"$data": "...", "x": 1} is
      // skipped.
      if (value.size() != 1) return std::nullopt;
      if (auto it = value.find(kDataMember); it != value.end() && it->is_string()) {
        if (auto bytes = base64Decode(it->get_ref<const std::string&>())) return *bytes;
        return std::nullopt;
      }
      if (auto it = value.find(kDoubleMember); it != value.end() && it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        // Any other $double text, finite numbers included, leaves the member skipped.
        if (text == "nan") return std::nan("");
        if (text == "inf") return HUGE_VAL;
        if (text == "-inf") return -HUGE_VAL;
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<DefaultsDocument> parseDefaultsDocument(std::string_view text, std::string& error) {
  // With exceptions off, malformed text yields a discarded value instead of throwing.
  const json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || !document.is_object()) {
    error = document.is_discarded() ? "not JSON" : "not a JSON object";
    return std::nullopt;
  }
  DefaultsDocument result;
  for (const auto& [key, value] : document.items()) {
    if (auto decoded = decode(value))
      result.values.emplace(key, std::move(*decoded));
    else
      result.skippedKeys.push_back(key);
  }
  return result;
}

namespace {

json encodeDefaultsValue(const DefaultsValue& value) {
  return std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Data>) {
          return json{{kDataMember, base64Encode(v)}};
        } else if constexpr (std::is_same_v<T, double>) {
          if (std::isfinite(v)) return v;
          return json{{kDoubleMember, std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf")}};
        } else {
          return v;
        }
      },
      value);
}

}  // namespace

std::string writeDefaultsDocument(const std::map<std::string, DefaultsValue, std::less<>>& values) {
  json document = json::object();
  for (const auto& [key, value] : values) document[key] = encodeDefaultsValue(value);
  // Without the replace handler, dump would throw on invalid UTF-8.
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace foundation
