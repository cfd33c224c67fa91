#include "platform/foundation/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace foundation {

namespace {
std::atomic<int> forcedFailures{0};

bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

std::string describe(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6;  // mkostemp's XXXXXX

bool isTemporaryOf(const std::string& name, const std::string& target) {
  if (name.size() != target.size() + kTemporaryMark.size() + kTemporarySuffixLength) return false;
  if (!name.starts_with(target) || name.compare(target.size(), kTemporaryMark.size(), kTemporaryMark) != 0)
    return false;
  return std::all_of(name.end() - kTemporarySuffixLength, name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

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

// Makes the rename itself durable.
void syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string* error) {
  if (forcedFailures.load() > 0) return fail(error, describe("write " + path.string(), ENOSPC));

  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return fail(error, "create " + folder.string() + ": " + ec.message());

  std::string temp = (folder / (path.filename().string() + std::string(kTemporaryMark) + "XXXXXX")).string();
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(error, describe("create " + temp, errno));

  bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    err = errno;
  }
  if (!written) {
    ::unlink(temp.c_str());
    return fail(error, describe("write " + temp, err));
  }
  // mkstemp makes owner-only files; settings are ordinary user files.
  ::chmod(temp.c_str(), 0644);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    return fail(error, describe("replace " + path.string(), err));
  }
  syncFolder(folder);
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
  const auto cutoff = fs::file_time_type::clock::now() - age;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec) || !isTemporaryOf(entry.path().filename().string(), target)) continue;
    const auto written = entry.last_write_time(ec);
    if (!ec && written < cutoff) fs::remove(entry.path(), ec);
  }
}

ScopedWriteFailure::ScopedWriteFailure() {
  ++forcedFailures;
}
ScopedWriteFailure::~ScopedWriteFailure() {
  --forcedFailures;
}

}  // namespace foundation
