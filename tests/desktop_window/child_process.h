#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// A program the test starts, its output going to a log file. A process still running when this
// goes is ended (asked first, then killed) and reaped; one whose test is killed dies with it.
class ChildProcess {
 public:
  // `environment` adds to or replaces variables of this process's environment; an empty value
  // removes one. `extraFd`, when not -1, stays open in the child under the same number.
  ChildProcess(const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& environment, const std::filesystem::path& log,
               int extraFd = -1);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The exit status once the process has ended within `limit` (128 + N for a signal N); empty
  // while it still runs.
  std::optional<int> waitForExit(std::chrono::milliseconds limit);
  std::string log() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path log_;
};

}  // namespace desktop
