#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Standard base64 with padding (RFC 4648, section 4).
std::string base64Encode(std::span<const std::uint8_t> bytes);
// Strict: nullopt on any character outside the alphabet, wrong padding or a bad length.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace foundation
