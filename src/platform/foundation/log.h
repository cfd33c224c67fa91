#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Diagnostics are single lines. `log` is the program's standard output; `systemLog` is the
// system log (syslog, echoed to standard error the way desktop daemons do).
void log(std::string_view line);
void systemLog(std::string_view line);

// While alive, both sinks are captured here instead of reaching stdout and the system log.
// Captures nest: the innermost one receives the lines. Safe to read while other threads log.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> standardOutput() const;
  std::vector<std::string> systemLog() const;
  void clear();

 private:
  friend void log(std::string_view);
  friend void systemLog(std::string_view);

  mutable std::mutex mutex_;
  std::vector<std::string> standardOutput_;
  std::vector<std::string> systemLog_;
  LogCapture* previous_;
};

}  // namespace foundation
