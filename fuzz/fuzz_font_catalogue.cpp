// Reading the font catalogue.
#include <cstdint>
#include <string_view>

#include "platform/render/font_catalogue.h"

// Feeds the raw bytes in as catalogue text; only a crash or a sanitizer report counts as a
// failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  ui::fonts::parseFontCatalogue(std::string_view(reinterpret_cast<const char*>(data), size), error);
  return 0;
}
