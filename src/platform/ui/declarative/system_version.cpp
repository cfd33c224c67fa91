/*
 * Keeps the system major version that views consult in a function-local static, starting at
 * kCurrentSystemMajorVersion. A ScopedSystemVersion sets a new value for its lifetime and puts
 * back the value it found, so nested scopes unwind in reverse order.
 */
#include "platform/ui/declarative/system_version.h"

namespace ui::declarative {

namespace {
int& version() {
  static int value = kCurrentSystemMajorVersion;
  return value;
}
}  // namespace

int systemMajorVersion() {
  return version();
}

ScopedSystemVersion::ScopedSystemVersion(int majorVersion) : previous_(version()) {
  version() = majorVersion;
}

ScopedSystemVersion::~ScopedSystemVersion() {
  version() = previous_;
}

}  // namespace ui::declarative
