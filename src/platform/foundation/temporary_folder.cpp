/*
 * Creates a uniquely named folder under paths::temporaryDirectory() and removes it, with
 * everything in it, in the destructor.
 */
#include "platform/foundation/temporary_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/foundation/paths.h"

namespace foundation {

TemporaryFolder::TemporaryFolder() {
  std::error_code ec;
  // A failure here is ignored; mkdtemp below reports it.
  std::filesystem::create_directories(paths::temporaryDirectory(), ec);
  std::string pattern = (paths::temporaryDirectory() / "vendrosk-XXXXXX").string();
  // mkdtemp rewrites the six X's in place inside pattern's buffer.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder in " + pattern);
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace foundation
