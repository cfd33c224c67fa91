#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "desktop_window/child_process.h"

namespace desktop {

// An Xvfb server of its own on a free display number: a screen in memory, with the XTEST
// extension for input. Ended when this goes.
class VirtualXServer {
 public:
  // The running server, or why none could be started (Xvfb missing or failing).
  static std::variant<std::unique_ptr<VirtualXServer>, std::string> start(int width, int height,
                                                                          const std::filesystem::path& log);

  const std::string& displayName() const { return display_; }

 private:
  VirtualXServer(std::unique_ptr<ChildProcess> process, std::string display)
      : process_(std::move(process)), display_(std::move(display)) {}
  std::unique_ptr<ChildProcess> process_;
  std::string display_;
};

}  // namespace desktop
