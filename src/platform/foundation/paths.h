#pragma once

#include <filesystem>
#include <optional>

namespace foundation::paths {

// The app's own folder for settings and logs: $VENDROSK_HOME, else $XDG_CONFIG_HOME/vendrosk,
// else ~/.config/vendrosk (".vendrosk" in the working folder without $HOME). Not created here.
std::filesystem::path homeFolder();

// Application Support: $XDG_DATA_HOME/vendrosk, else ~/.local/share/vendrosk, else none.
std::optional<std::filesystem::path> applicationSupportDirectory();

// $TMPDIR, else /tmp.
std::filesystem::path temporaryDirectory();

// The user's pictures folder: $XDG_PICTURES_DIR, else ~/Pictures, else none. Not created here.
std::optional<std::filesystem::path> picturesDirectory();

// While alive, the folders set here are answered instead of the environment's (tests).
// The innermost live override is the only one consulted; destruction restores the previous one.
struct Overrides {
  std::optional<std::filesystem::path> home;
  std::optional<std::filesystem::path> applicationSupport;
  bool noApplicationSupport = false;  // report none, whatever the environment says
  std::optional<std::filesystem::path> temporary;
  std::optional<std::filesystem::path> pictures;
};

class ScopedOverrides {
 public:
  explicit ScopedOverrides(Overrides overrides);
  ~ScopedOverrides();
  ScopedOverrides(const ScopedOverrides&) = delete;
  ScopedOverrides& operator=(const ScopedOverrides&) = delete;

 private:
  Overrides previous_;
  bool hadPrevious_;
};

}  // namespace foundation::paths
