#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace foundation {

// How long a write waits for the disk. A `durable` write has reached it when the call returns;
// an `atomicOnly` one (files in the temporary folder, worthless after a crash) skips that wait
// but still never shows a half-written file under its name.
enum class WriteDurability { durable, atomicOnly };

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or the
// new one: a temporary file in the same folder is written, flushed and synced, then renamed
// over `path`. Missing parent folders are created. Returns false (with `error` filled) on
// failure; the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr, WriteDurability durability = WriteDurability::durable);
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string* error = nullptr);

// Writes `bytes` to `path` the same way, but only as a new file: when `path` already exists
// nothing is replaced, false is returned and `alreadyExists` is set, so a caller can try another
// name without a check-then-write race.
bool writeNewFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                            std::string* error = nullptr, bool* alreadyExists = nullptr);

// Deletes the temporary files that writes of `path` left behind when the process was killed
// mid-write, once older than `age`: a younger one may belong to another process writing now.
// Only names of the form "<file name>.tmp-XXXXXX" in the file's folder are touched.
void removeAbandonedTemporaryFiles(const std::filesystem::path& path,
                                   std::chrono::hours age = std::chrono::hours(24));

// While alive, every atomic write fails as a full disk would (tests of write-failure paths).
class ScopedWriteFailure {
 public:
  ScopedWriteFailure();
  ~ScopedWriteFailure();
  ScopedWriteFailure(const ScopedWriteFailure&) = delete;
  ScopedWriteFailure& operator=(const ScopedWriteFailure&) = delete;
};

}  // namespace foundation
