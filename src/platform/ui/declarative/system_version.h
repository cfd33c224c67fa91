#pragma once

namespace ui::declarative {

// The major version of the system the app runs on. Views that use facilities of newer systems
// choose their older form below the version that brought them. Main thread only.
inline constexpr int kCurrentSystemMajorVersion = 18;
int systemMajorVersion();

// While alive, views are built as on another system version (tests of both forms of a view).
class ScopedSystemVersion {
 public:
  explicit ScopedSystemVersion(int majorVersion);
  ~ScopedSystemVersion();
  ScopedSystemVersion(const ScopedSystemVersion&) = delete;
  ScopedSystemVersion& operator=(const ScopedSystemVersion&) = delete;

 private:
  int previous_;
};

}  // namespace ui::declarative
