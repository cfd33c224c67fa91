#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace foundation {

// A free name for keeping an unreadable copy of `file` for inspection:
// "<file>.corrupt-<UTC yyyyMMdd-HHmmss>", with "-1", "-2", ... added when that is taken.
std::filesystem::path asideName(const std::filesystem::path& file);

// Writes `bytes` durably under asideName(`file`) without ever replacing an existing file; the
// path written, or nullopt with `error` filled.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file,
                                               std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace foundation
