/*
 * Starts a program with fork and execvpe, with standard input from /dev/null and both output
 * streams written to a log file, in a process group of its own. The constructor returns only once
 * exec has succeeded or failed, which it learns through a close-on-exec pipe; on failure pid_ is
 * −1 and started() is false. waitForExit polls waitpid and keeps the status; the destructor sends
 * SIGTERM to the whole group, then SIGKILL if it has not ended within 10 s.
 */
#include "desktop_window/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace desktop {

namespace {

// Drops each inherited variable whose name is a key of changes, then adds back those with
// non-empty values; WAYLAND_DISPLAY "" therefore just removes it.
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    if (!changes.contains(variable.substr(0, variable.find('=')))) merged.push_back(variable);
  }
  for (const auto& [name, value] : changes)
    if (!value.empty()) merged.push_back(name + "=" + value);
  return merged;
}

// The pointers point into the strings, with a null entry at the end as exec needs, so `words` must
// outlive the result and stay unresized.
std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> out;
  for (auto& word : words) out.push_back(word.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment,
                           const std::filesystem::path& log, int extraFd)
    : log_(log) {
  std::vector<std::string> argv = arguments, envp = mergedEnvironment(environment);
  // Built before fork, so the child needs no allocation before exec.
  const std::vector<char*> argvPointers = pointers(argv), envpPointers = pointers(envp);
  // The child reports a failed exec through this pipe; a successful one closes it unwritten.
  int execFailure[2];
  // If the pipe cannot be made, no process starts and pid_ stays −1.
  if (pipe2(execFailure, O_CLOEXEC) != 0) return;
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Its own process group, so that ending it also ends what it started (the region preparer);
    // and it goes when the test does, even when the test is killed.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that ended before prctl would never send the death signal; comparing with the pid
    // recorded before fork catches that case.
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        dup2(out, STDERR_FILENO) < 0)
      _exit(127);
    // Clearing FD_CLOEXEC keeps extraFd open across exec under the same number.
    if (extraFd >= 0) fcntl(extraFd, F_SETFD, 0);
    execvpe(argvPointers[0], argvPointers.data(), envpPointers.data());
    const int error = errno;
    [[maybe_unused]] const auto written = write(execFailure[1], &error, sizeof error);
    _exit(127);
  }
  // With the parent's write end closed, the read sees end of file once a successful exec closes
  // the child's copy.
  close(execFailure[1]);
  int error = 0;
  // A full int read means exec failed, so the child is reaped and started() becomes false.
  if (pid_ > 0 && read(execFailure[0], &error, sizeof error) == sizeof error) {
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  close(execFailure[0]);
}

ChildProcess::~ChildProcess() {
  if (!started() || status_) return;
  // A negative pid signals the whole process group set up by setpgid.
  kill(-pid_, SIGTERM);
  if (!waitForExit(std::chrono::seconds(10))) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit) {
  if (status_ || !started()) return status_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A signal N gives 128 + N, e.g. 137 for SIGKILL.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string ChildProcess::log() const {
  std::ifstream in(log_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace desktop
