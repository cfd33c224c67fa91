// Decoding the saved quests: decoded lists encode again (when their numbers are finite) and
// decode to the same list.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/MapScreen/quest_marker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto markers = vendrosk::decodeQuestMarkers(std::span<const std::uint8_t>(data, size));
  if (!markers) return 0;
  const auto encoded = vendrosk::encodeQuestMarkers(*markers);
  if (!encoded) return 0;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(encoded->data());
  const auto again = vendrosk::decodeQuestMarkers(std::span<const std::uint8_t>(bytes, encoded->size()));
  if (!again || *again != *markers) std::abort();
  return 0;
}
