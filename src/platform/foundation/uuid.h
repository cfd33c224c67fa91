#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// A 128-bit universally unique identifier.
class UUID {
 public:
  using Bytes = std::array<std::uint8_t, 16>;

  UUID() = default;  // all zero
  explicit UUID(const Bytes& bytes) : bytes_(bytes) {}

  // A fresh identifier from the current generator (random version 4 unless a test replaced it).
  static UUID random();
  // Canonical 8-4-4-4-12 hexadecimal text in either case; anything else gives nullopt.
  static std::optional<UUID> parse(std::string_view text);

  // Canonical text in upper case.
  std::string uuidString() const;
  const Bytes& bytes() const { return bytes_; }

  friend bool operator==(const UUID&, const UUID&) = default;
  friend auto operator<=>(const UUID&, const UUID&) = default;

 private:
  Bytes bytes_{};
};

// While alive, UUID::random() asks `generator` (deterministic tests). Nests.
class ScopedUUIDGenerator {
 public:
  using Generator = std::function<UUID()>;
  explicit ScopedUUIDGenerator(Generator generator);
  // Counts up from 1: 00000000-0000-0000-0000-000000000001, ...02, ...
  static Generator sequential();
  ~ScopedUUIDGenerator();
  ScopedUUIDGenerator(const ScopedUUIDGenerator&) = delete;
  ScopedUUIDGenerator& operator=(const ScopedUUIDGenerator&) = delete;

 private:
  Generator previous_;
};

}  // namespace foundation

template <>
struct std::hash<foundation::UUID> {
  std::size_t operator()(const foundation::UUID& id) const noexcept;
};
