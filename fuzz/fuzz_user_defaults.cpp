// Reading a defaults file: every readable value survives the next save and read unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/defaults_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto document =
      foundation::parseDefaultsDocument(std::string_view(reinterpret_cast<const char*>(data), size), error);
  // Input that does not parse ends the run; only accepted documents have to round-trip.
  if (!document) return 0;
  const auto reread =
      foundation::parseDefaultsDocument(foundation::writeDefaultsDocument(document->values), error);
  // The written text must parse again, skip no key and keep the same count of values.
  if (!reread || !reread->skippedKeys.empty() || reread->values.size() != document->values.size())
    std::abort();
  for (const auto& [key, value] : document->values) {
    const auto& again = reread->values.at(key);
    const auto* number = std::get_if<double>(&value);
    // NaN never equals itself, so a NaN number only has to come back as NaN; every other value
    // must compare equal.
    if (number && std::isnan(*number) ? !std::isnan(std::get<double>(again)) : again != value) std::abort();
  }
  return 0;
}
