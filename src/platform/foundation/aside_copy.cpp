/*
 * Saves bytes beside a file under an unused name, built from the path, a UTC wall-clock stamp and,
 * when needed, a counter.
 */
#include "platform/foundation/aside_copy.h"

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/date.h"

namespace foundation {

std::filesystem::path asideName(const std::filesystem::path& file) {
  const std::string base = file.string() + ".corrupt-" + utcWallClockStamp();
  std::filesystem::path target = base;
  std::error_code ec;
  // If the stamped name exists, tries "-1", "-2" and so on. An error from exists counts as a free
  // name.
  for (int n = 1; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  return target;
}

std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file,
                                               std::span<const std::uint8_t> bytes, std::string* error) {
  // Another writer may take the free name between the look and the write: then look again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const auto target = asideName(file);
    bool taken = false;
    if (writeNewFileAtomically(target, bytes, error, &taken)) return target;
    // Any failure other than a taken name ends the attempts, and eight taken names in a row also
    // give up.
    if (!taken) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace foundation
