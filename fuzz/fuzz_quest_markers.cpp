// Decoding the saved quests: whatever is read of a list encodes again (when its numbers are
// finite) and decodes to the same list with nothing skipped.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/MapScreen/quest_marker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = vendrosk::decodeQuestMarkers(std::span<const std::uint8_t>(data, size));
  const auto encoded = vendrosk::encodeQuestMarkers(decoded.markers);
  if (!encoded) return 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(encoded->data());
  const auto again = vendrosk::decodeQuestMarkers(std::span<const std::uint8_t>(bytes, encoded->size()));
  if (!again.skipped.empty() || again.markers != decoded.markers) std::abort();
  return 0;
}
