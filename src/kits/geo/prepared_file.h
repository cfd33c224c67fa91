#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "kits/geo/array.h"

namespace geo {

// A prepared file: the kits' data of one region written once, then mapped into memory at every
// later launch and used in place. The file is a header, sections of bytes (each one kit's part,
// aligned for in-place use) and a table of the sections with a checksum each; a file whose
// version, source, size or any checksum does not match, or whose tables fail the checks their
// kits register (see checkWhenOpened), is never used.

// What the prepared file was made from: a source changed in any of these is stale.
struct SourceIdentity {
  std::uint64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::uint64_t contentHash = 0;

  // Nullopt when the file cannot be read.
  static std::optional<SourceIdentity> of(const std::filesystem::path& path);
  friend bool operator==(const SourceIdentity&, const SourceIdentity&) = default;
};

// A fast 64-bit checksum of bytes (not cryptographic: it catches damage, not tampering).
std::uint64_t checksumOf(std::span<const std::byte> bytes);

// Thrown when a section's contents do not hold together (never for a file that passed its
// checksums, unless the writer and reader disagree).
class PreparedFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The four-character tag naming a section.
constexpr std::uint32_t sectionTag(const char (&name)[5]) {
  return std::uint32_t(std::uint8_t(name[0])) | std::uint32_t(std::uint8_t(name[1])) << 8 |
         std::uint32_t(std::uint8_t(name[2])) << 16 | std::uint32_t(std::uint8_t(name[3])) << 24;
}

// Appends values to a section: plain values, strings, and arrays aligned so that a reader can use
// them where they lie.
class SectionWriter {
 public:
  template <typename T>
  void value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    align(alignof(T));
    append(&v, sizeof v);
  }
  void string(std::string_view text);
  template <typename T>
  void array(std::span<const T> items) {
    static_assert(std::is_trivially_copyable_v<T>);
    value(std::uint64_t{items.size()});
    align(alignof(T) < 8 ? 8 : alignof(T));
    append(items.data(), items.size_bytes());
  }
  template <typename T>
  void array(const std::vector<T>& items) {
    array(std::span<const T>(items));
  }
  template <typename T>
  void array(const Array<T>& items) {
    array(items.span());
  }

  std::span<const std::byte> bytes() const { return {data_.get(), size_}; }

 private:
  // Sections are written a few bytes at a time, millions of times for a large region: the fast
  // path is a copy into room already there.
  void align(std::size_t alignment) {
    const std::size_t padding = (alignment - size_ % alignment) % alignment;
    if (padding == 0) return;
    reserve(padding);
    std::memset(data_.get() + size_, 0, padding);
    size_ += padding;
  }
  void append(const void* data, std::size_t size) {
    reserve(size);
    if (size > 0) std::memcpy(data_.get() + size_, data, size);
    size_ += size;
  }
  void reserve(std::size_t more) {
    if (capacity_ - size_ < more) grow(more);
  }
  void grow(std::size_t more);

  std::unique_ptr<std::byte[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
};

// Reads a section back in the order it was written; arrays come back in place, kept alive by the
// mapping. Reading past the end or a misaligned array throws PreparedFormatError.
class SectionReader {
 public:
  SectionReader(std::span<const std::byte> bytes, std::shared_ptr<const void> keepAlive)
      : bytes_(bytes), keepAlive_(std::move(keepAlive)) {}

  template <typename T>
  T value() {
    static_assert(std::is_trivially_copyable_v<T>);
    align(alignof(T));
    T v;
    copy(&v, sizeof v);
    return v;
  }
  std::string string();
  template <typename T>
  Array<T> array() {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto count = value<std::uint64_t>();
    align(alignof(T) < 8 ? 8 : alignof(T));
    if (count > (bytes_.size() - position_) / sizeof(T)) throw PreparedFormatError("array past the end");
    const auto* first = reinterpret_cast<const T*>(bytes_.data() + position_);
    position_ += count * sizeof(T);
    return Array<T>::mapped({first, static_cast<std::size_t>(count)}, keepAlive_);
  }
  // A count of items about to be read one by one, checked against the bytes left (each item takes
  // at least `minimumItemBytes`).
  std::size_t count(std::size_t minimumItemBytes = 1);
  bool atEnd() const { return position_ == bytes_.size(); }

 private:
  void align(std::size_t alignment);
  void copy(void* out, std::size_t size);
  std::span<const std::byte> bytes_;
  std::size_t position_ = 0;
  std::shared_ptr<const void> keepAlive_;
};

// Whether `offsets` can start `count` lists inside one list of `end` items: `count` + 1 of them,
// from 0 up to `end`, never falling (every lookup through them relies on it).
inline bool areOffsets(const Array<std::uint32_t>& offsets, std::size_t count, std::size_t end) {
  return offsets.size() == count + 1 && offsets.front() == 0 && offsets.back() == end &&
         std::is_sorted(offsets.begin(), offsets.end());
}

// A check of every item of an array lying in a prepared file, made on the bytes as they are read
// for their checksum when the file is opened: a large table is then read once, at open, not again
// by the kit that uses it.
struct ItemCheck {
  const std::byte* first = nullptr;  // the first item, in the file's mapping
  std::size_t count = 0;
  std::size_t itemSize = 0;
  // Whether a run of whole items passes; every run after the first begins with the last item of
  // the run before, so that each pair of neighbours is seen.
  std::function<bool(std::span<const std::byte>)> run;

  // Items up to this size and alignment can be checked so (the runs lie aligned for them).
  static constexpr std::size_t kMaxItemSize = 128;
  static constexpr std::size_t kMaxItemAlignment = 8;

  template <typename T, typename Ok>
  static ItemCheck of(const Array<T>& items, Ok ok) {
    return make<false>(items, ok);
  }
  // The same, and items never falling.
  template <typename T, typename Ok>
  static ItemCheck inOrder(const Array<T>& items, Ok ok) {
    return make<true>(items, ok);
  }

 private:
  template <bool kInOrder, typename T, typename Ok>
  static ItemCheck make(const Array<T>& items, Ok ok) {
    static_assert(sizeof(T) <= kMaxItemSize && alignof(T) <= kMaxItemAlignment);
    return {reinterpret_cast<const std::byte*>(items.data()), items.size(), sizeof(T),
            [ok](std::span<const std::byte> bytes) {
              // No early way out: a loop without branches is what lets this keep up with reading.
              const auto* item = reinterpret_cast<const T*>(bytes.data());
              const std::size_t count = bytes.size() / sizeof(T);
              bool all = true;
              for (std::size_t i = 0; i < count; ++i) {
                all &= ok(item[i]);
                if constexpr (kInOrder) all &= i == 0 || !(item[i] < item[i - 1]);
              }
              return all;
            }};
  }
};

// The checks of a section's items; reading the section's layout to find its arrays, it throws
// PreparedFormatError when that does not hold together.
using SectionChecks = std::vector<ItemCheck> (*)(SectionReader& section);
// Kits register the checks of their own sections here, from a static initialiser: every file
// opened afterwards is refused unless those sections pass them (returns true, for the initialiser).
bool checkWhenOpened(std::uint32_t tag, SectionChecks checks);

// The item checks of offsets that start `count` lists inside one list of `end` items (see
// areOffsets); throws PreparedFormatError when their number or ends are wrong.
ItemCheck offsetsCheck(const Array<std::uint32_t>& offsets, std::size_t count, std::size_t end);

// Writes a prepared file under a temporary name beside `path` and renames it into place, so
// that a reader never sees half a file and two writers at once both succeed (the last rename
// wins with a file as good as the other).
class PreparedFileWriter {
 public:
  PreparedFileWriter(std::filesystem::path path, const SourceIdentity& source);
  ~PreparedFileWriter();
  PreparedFileWriter(const PreparedFileWriter&) = delete;
  PreparedFileWriter& operator=(const PreparedFileWriter&) = delete;

  void add(std::uint32_t tag, const SectionWriter& section);
  // Finishes the file; an empty string on success, else what went wrong.
  std::string commit();

 private:
  struct Entry {
    std::uint32_t tag;
    std::uint32_t reserved;
    std::uint64_t offset, size, checksum;
  };
  std::filesystem::path path_, temporary_;
  SourceIdentity source_;
  std::vector<Entry> entries_;
  std::FILE* file_ = nullptr;
  std::uint64_t offset_ = 0;
  std::string error_;
};

// Removes the temporary files a writer of `path` left behind when it was ended before it
// finished (a program closed while preparing): those whose writer no longer holds its lock on
// them, and any left untouched for an hour. Those of writers still at work stay.
void removeAbandonedTemporaries(const std::filesystem::path& path);

// A prepared file mapped into memory, checked whole before it is handed out.
class PreparedFile : public std::enable_shared_from_this<PreparedFile> {
 public:
  // Bumped whenever any section's layout changes: older files are rebuilt, never misread.
  static constexpr std::uint32_t kVersion = 5;

  struct OpenResult {
    std::shared_ptr<const PreparedFile> file;  // null when unusable
    std::string problem;                       // why, in a few words
  };
  // Opens and checks the file made from a source with identity `source`.
  static OpenResult open(const std::filesystem::path& path, const SourceIdentity& source);

  ~PreparedFile();
  PreparedFile(const PreparedFile&) = delete;
  PreparedFile& operator=(const PreparedFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The section with this tag; nullopt when the file has none.
  std::optional<SectionReader> section(std::uint32_t tag) const;
  // Whether the section passed checks registered with checkWhenOpened when the file was opened.
  bool checkedWhenOpened(std::uint32_t tag) const;

 private:
  PreparedFile() = default;
  struct Entry {
    std::uint32_t tag;
    std::uint64_t offset, size;
    bool checked;
  };
  std::filesystem::path path_;
  const std::byte* data_ = nullptr;
  std::size_t size_ = 0;
  std::vector<Entry> sections_;
};

}  // namespace geo
