/*
 * Makes, parses, prints and hashes 16-byte identifiers. UUID::random() calls the generator
 * installed by the most recent live ScopedUUIDGenerator, or otherwise a shared random engine.
 * Scopes save and restore the previous generator, so they nest. Text is the 8-4-4-4-12 hex form,
 * read in either case and written in upper case.
 */
#include "platform/foundation/uuid.h"

#include <memory>
#include <mutex>
#include <random>

namespace foundation {

namespace {
std::mutex generatorMutex;
// Empty when no scope is active, and then random() uses randomVersion4().
ScopedUUIDGenerator::Generator activeGenerator;  // guarded by generatorMutex

UUID randomVersion4() {
  static std::mutex mutex;
  // Seeded once, on first use, from eight random_device words; mutex guards it because the engine
  // must not be used from two threads at once.
  static std::mt19937_64 engine{[] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }()};
  UUID::Bytes bytes;
  {
    std::lock_guard lock(mutex);
    for (int half = 0; half < 2; ++half) {
      std::uint64_t v = engine();
      // Each 64-bit draw fills eight bytes, lowest byte first.
      for (int i = 0; i < 8; ++i) bytes[half * 8 + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
  }
  // Sets the version nibble, so 0xA7 becomes 0x47; the next line sets the top two bits of byte 8
  // to binary 10, so 0xFF becomes 0xBF.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return UUID(bytes);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isHyphenPosition(std::size_t i) {
  return i == 8 || i == 13 || i == 18 || i == 23;
}
}  // namespace

UUID UUID::random() {
  ScopedUUIDGenerator::Generator generator;
  {
    std::lock_guard lock(generatorMutex);
    generator = activeGenerator;
  }
  // The generator runs outside the lock, so it may call UUID::random() itself without deadlocking.
  return generator ? generator() : randomVersion4();
}

std::optional<UUID> UUID::parse(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Bytes bytes{};
  std::size_t byte = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (isHyphenPosition(i)) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    const int high = hexValue(text[i]);
    const int low = hexValue(text[i + 1]);
    // Rejects non-hex digits and any pair that would run into a hyphen slot; the 32 digits fill
    // exactly 16 bytes.
    if (high < 0 || low < 0 || isHyphenPosition(i + 1)) return std::nullopt;
    bytes[byte++] = static_cast<std::uint8_t>(high << 4 | low);
    i += 2;
  }
  return UUID(bytes);
}

std::string UUID::uuidString() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 groups.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kDigits[bytes_[i] >> 4];
    out += kDigits[bytes_[i] & 0x0F];
  }
  return out;
}

ScopedUUIDGenerator::ScopedUUIDGenerator(Generator generator) {
  std::lock_guard lock(generatorMutex);
  previous_ = std::move(activeGenerator);
  activeGenerator = std::move(generator);
}

ScopedUUIDGenerator::~ScopedUUIDGenerator() {
  std::lock_guard lock(generatorMutex);
  activeGenerator = std::move(previous_);
}

ScopedUUIDGenerator::Generator ScopedUUIDGenerator::sequential() {
  auto counter = std::make_shared<std::uint64_t>(0);
  return [counter] {
    UUID::Bytes bytes{};
    const std::uint64_t n = ++*counter;
    // n goes big-endian into the last eight bytes: n = 256 prints ending in ...000000000100.
    // Copies of the generator share one counter.
    for (int i = 0; i < 8; ++i) bytes[15 - i] = static_cast<std::uint8_t>(n >> (8 * i));
    return UUID(bytes);
  };
}

}  // namespace foundation

std::size_t std::hash<foundation::UUID>::operator()(const foundation::UUID& id) const noexcept {
  std::size_t h = 1469598103934665603ull;  // FNV-1a
  for (auto b : id.bytes()) h = (h ^ b) * 1099511628211ull;
  return h;
}
