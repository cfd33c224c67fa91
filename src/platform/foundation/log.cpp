/*
 * Sends diagnostic lines to stdout and the system log or, while a LogCapture is alive, into the
 * innermost capture's buffers. Captures stack through previous_ and must end in reverse order.
 * Both sinks take captureMutex and then the capture's own mutex, always in that order. Holding
 * captureMutex while appending means the capture's destructor cannot unlink it mid-append.
 */
#include "platform/foundation/log.h"

#include <syslog.h>

#include <cstdio>

namespace foundation {

namespace {
std::mutex captureMutex;
LogCapture* activeCapture = nullptr;  // guarded by captureMutex
std::mutex outputMutex;               // keeps concurrent lines whole
}  // namespace

void log(std::string_view line) {
  {
    std::lock_guard lock(captureMutex);
    if (activeCapture) {
      std::lock_guard inner(activeCapture->mutex_);
      activeCapture->standardOutput_.emplace_back(line);
      // A captured line never reaches the real output.
      return;
    }
  }
  // One lock spans the text and its newline, so lines written by different threads are not
  // interleaved.
  std::lock_guard lock(outputMutex);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void systemLog(std::string_view line) {
  {
    std::lock_guard lock(captureMutex);
    if (activeCapture) {
      std::lock_guard inner(activeCapture->mutex_);
      activeCapture->systemLog_.emplace_back(line);
      return;
    }
  }
  // Copied into a std::string because c_str() gives a terminated buffer, which a string_view does
  // not promise. Passing the text through "%s" keeps any '%' in the line from being read as a
  // format directive.
  std::string text(line);
  syslog(LOG_NOTICE, "%s", text.c_str());
  std::lock_guard lock(outputMutex);
  std::fprintf(stderr, "%s\n", text.c_str());
}

LogCapture::LogCapture() {
  std::lock_guard lock(captureMutex);
  previous_ = activeCapture;
  activeCapture = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(captureMutex);
  activeCapture = previous_;
}

std::vector<std::string> LogCapture::standardOutput() const {
  std::lock_guard lock(mutex_);
  return standardOutput_;
}

std::vector<std::string> LogCapture::systemLog() const {
  std::lock_guard lock(mutex_);
  return systemLog_;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  standardOutput_.clear();
  systemLog_.clear();
}

}  // namespace foundation
