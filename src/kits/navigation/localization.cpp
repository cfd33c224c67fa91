#include "kits/navigation/localization.h"

#include <atomic>

#include "platform/foundation/localized_string.h"

namespace nav {

namespace {
// Routes are built off the main thread, so the setting is read from any thread.
std::atomic<const foundation::Bundle*> bundle{nullptr};
}  // namespace

void setLocalizationBundle(const foundation::Bundle* value) {
  bundle.store(value);
}

const foundation::Bundle* localizationBundle() {
  return bundle.load();
}

std::string localizedText(std::string_view key, std::string_view english) {
  // String tables belong to the main bundle, the only one that carries any.
  if (!localizationBundle()) return std::string(english);
  return foundation::localizedString(key, english);
}

std::string localizedFormat(std::string_view key, std::string_view english,
                            const std::vector<std::string_view>& arguments) {
  const std::string format = localizedText(key, english);
  constexpr std::string_view kPlaceholder = "%@";
  std::string out;
  auto next = arguments.begin();
  std::size_t position = 0;
  while (true) {
    const std::size_t found = format.find(kPlaceholder, position);
    if (found == std::string::npos || next == arguments.end()) break;
    out.append(format, position, found - position);
    out += *next++;
    position = found + kPlaceholder.size();
  }
  out.append(format, position);
  return out;
}

}  // namespace nav
