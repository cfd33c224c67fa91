/*
 * Reads a user-named input file into memory under a size limit. Non-regular files are refused
 * after a stat of the already opened descriptor, so the check and the read concern the same file.
 */
#include "platform/foundation/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace foundation {

std::string describeMegabytes(std::uintmax_t bytes) {
  // Whole megabytes, rounded down: 1.5 MB of bytes reads as "1 MB".
  return std::to_string(bytes >> 20) + " MB";
}

InputFile InputFile::read(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  // Without O_NONBLOCK opening a FIFO waits for a writer; a regular file ignores the flag.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {{}, std::string("cannot be opened (") + std::strerror(errno) + ")"};
  InputFile file;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    file.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (!S_ISREG(info.st_mode)) {
    file.problem = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    file.problem = "is larger than " + describeMegabytes(maxBytes);
  } else {
    // The size is checked again as the file is read: it may be growing.
    file.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    while (file.problem.empty()) {
      // Growth doubles but stops at maxBytes + 1, enough to detect that the limit was passed.
      if (got == file.bytes.size()) file.bytes.resize(std::min<std::uintmax_t>(got * 2, maxBytes + 1));
      const ssize_t n = ::read(fd, file.bytes.data() + got, file.bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) file.problem = std::string("cannot be read (") + std::strerror(errno) + ")";
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
      if (got > maxBytes) file.problem = "is larger than " + describeMegabytes(maxBytes);
    }
    // On any problem the partial contents are dropped.
    file.bytes.resize(file.problem.empty() ? got : 0);
  }
  ::close(fd);
  return file;
}

}  // namespace foundation
