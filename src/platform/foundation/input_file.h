#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace foundation {

// A whole file the user named as input (a track, a script). Only a regular file is read: a FIFO
// or a device is refused before anything is read, so that /dev/zero or a pipe can neither hang
// the program nor fill its memory; so is a file larger than `maxBytes`.
struct InputFile {
  std::string bytes;
  std::string problem;  // empty when read: "cannot be opened (…)", "is not a regular file", …

  static InputFile read(const std::filesystem::path& path, std::uintmax_t maxBytes);
};

// "64 MB" for a limit in bytes, as messages and the README state it.
std::string describeMegabytes(std::uintmax_t bytes);

}  // namespace foundation
