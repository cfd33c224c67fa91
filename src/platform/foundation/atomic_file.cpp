/*
 * Writes whole files so that the target name only ever shows the old contents or the complete new
 * ones. Every write first goes through writeTemporaryBeside, which fills a uniquely named
 * "<name>.tmp-XXXXXX" file in the target's folder. writeFileAtomically then renames it over the
 * target, while writeNewFileAtomically moves it only onto a free name. A process-wide counter
 * raised by ScopedWriteFailure makes those writes fail up front, and removeAbandonedTemporaryFiles
 * finds leftovers by the same naming rule.
 */
#include "platform/foundation/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

namespace foundation {

namespace {
std::atomic<int> forcedFailures{0};

// Returns false so callers can write `return fail(...)`; a null `error` is allowed.
bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

std::string describe(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6;  // mkostemp's XXXXXX

// For target "a.json" only a 17-character name matches, "a.json.tmp-" plus six letters or digits,
// so a longer file that merely begins the same way is never deleted.
bool isTemporaryOf(const std::string& name, const std::string& target) {
  if (name.size() != target.size() + kTemporaryMark.size() + kTemporarySuffixLength) return false;
  if (!name.starts_with(target) || name.compare(target.size(), kTemporaryMark.size(), kTemporaryMark) != 0)
    return false;
  return std::all_of(name.end() - kTemporarySuffixLength, name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

// A write may take only part of the buffer, so this loops on the remainder and retries after a
// signal; other errors return false with errno left for the caller.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Makes the rename itself durable.
void syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

namespace {

// Writes, flushes and syncs `bytes` into a fresh temporary file beside `path`; its name, or
// nothing (with `error` filled) on failure.
std::optional<std::string> writeTemporaryBeside(const std::filesystem::path& path,
                                                std::span<const std::uint8_t> bytes, std::string* error,
                                                WriteDurability durability) {
  // Checked first, so a forced failure creates neither a folder nor a temporary file.
  if (forcedFailures.load() > 0) {
    fail(error, describe("write " + path.string(), ENOSPC));
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(folderOf(path), ec);
  if (ec) {
    fail(error, "create " + folderOf(path).string() + ": " + ec.message());
    return std::nullopt;
  }
  std::string temp =
      (folderOf(path) / (path.filename().string() + std::string(kTemporaryMark) + "XXXXXX")).string();
  // mkostemp fills in the XXXXXX in place, so `temp` now holds the real name.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    fail(error, describe("create " + temp, errno));
    return std::nullopt;
  }
  bool written = writeAll(fd, bytes.data(), bytes.size()) &&
                 (durability == WriteDurability::atomicOnly || ::fsync(fd) == 0);
  // Saved because close can overwrite errno; a close failure replaces the error only if writing
  // had succeeded.
  int err = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    err = errno;
  }
  if (!written) {
    ::unlink(temp.c_str());
    fail(error, describe("write " + temp, err));
    return std::nullopt;
  }
  // mkstemp makes owner-only files; these are ordinary user files.
  ::chmod(temp.c_str(), 0644);
  return temp;
}

// Moves `temp` to `path` unless something is there already. Filesystems without the no-replace
// rename get a hard link instead, which fails on an existing name just the same.
int renameWithoutReplacing(const std::string& temp, const std::filesystem::path& path) {
  // Gives 0 or an errno value so the caller can tell EEXIST apart; only EINVAL and ENOSYS, a
  // filesystem or kernel without the flag, fall through to link.
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(temp.c_str(), path.c_str()) != 0) return errno;
  ::unlink(temp.c_str());
  return 0;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error, WriteDurability durability) {
  auto temp = writeTemporaryBeside(path, bytes, error, durability);
  if (!temp) return false;
  // On failure the temporary is removed, leaving the old file as it was.
  if (::rename(temp->c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp->c_str());
    return fail(error, describe("replace " + path.string(), err));
  }
  if (durability == WriteDurability::durable) syncFolder(folderOf(path));
  return true;
}

bool writeNewFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                            std::string* error, bool* alreadyExists) {
  // Cleared first so an early failure never leaves a stale true.
  if (alreadyExists) *alreadyExists = false;
  auto temp = writeTemporaryBeside(path, bytes, error, WriteDurability::durable);
  if (!temp) return false;
  if (int err = renameWithoutReplacing(*temp, path); err != 0) {
    ::unlink(temp->c_str());
    if (alreadyExists) *alreadyExists = err == EEXIST;
    return fail(error, describe("create " + path.string(), err));
  }
  syncFolder(folderOf(path));
  return true;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view text, std::string* error) {
  return writeFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                             error);
}

void removeAbandonedTemporaryFiles(const std::filesystem::path& path, std::chrono::hours age) {
  namespace fs = std::filesystem;
  const auto folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string target = path.filename().string();
  // With the default 24 hours, a temporary written 25 hours ago is removed and one written an hour
  // ago is kept.
  const auto cutoff = fs::file_time_type::clock::now() - age;
  std::error_code ec;
  // Errors go to `ec`: an unreadable folder gives no entries, and an entry whose time cannot be
  // read is skipped.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec) || !isTemporaryOf(entry.path().filename().string(), target)) continue;
    const auto written = entry.last_write_time(ec);
    if (!ec && written < cutoff) fs::remove(entry.path(), ec);
  }
}

// A count rather than a flag, so instances nest and writes keep failing until the last one is
// destroyed.
ScopedWriteFailure::ScopedWriteFailure() {
  ++forcedFailures;
}
ScopedWriteFailure::~ScopedWriteFailure() {
  --forcedFailures;
}

}  // namespace foundation
