// Opening a region through its prepared file, preparing it first in a child process when needed.

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "kits/geo/prepared_file.h"
#include "kits/geo/region.h"

namespace geo {
namespace {

// The preparer may use this much memory beyond a generous base per byte of source: a damaged file
// that makes the decoder allocate without end fails there, not in the machine.
constexpr rlim_t kBaseAddressSpace = rlim_t{4} << 30;
constexpr rlim_t kAddressSpacePerSourceByte = 200;
// AddressSanitizer reserves terabytes of address space for its shadow memory, so a sanitizer
// build of the preparer cannot run under that bound; there only its CPU time is limited.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBoundAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kBoundAddressSpace = false;
#else
constexpr bool kBoundAddressSpace = true;
#endif
#else
constexpr bool kBoundAddressSpace = true;
#endif
constexpr rlim_t kCpuSeconds = 1800;
// The preparer's exit status when it read the source but could not write the prepared file.
constexpr int kCannotWrite = 3;

std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::filesystem::path environmentPath(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// The file a source is prepared into: named after the source, with a hash of its full path so
// that two extracts of the same name keep their own.
std::filesystem::path preparedPathFor(const std::filesystem::path& folder, const std::string& source) {
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(source, ec).lexically_normal().string();
  std::string stem = std::filesystem::path(source).filename().string();
  if (stem.ends_with(".osm.pbf")) stem.resize(stem.size() - 8);
  return folder / (stem + "-" + hex(checksumOf(std::as_bytes(std::span(absolute)))) + ".vregion");
}

// $VENDROSK_PREPARER, else the preparer beside this program, else the one this build made.
std::string preparerProgram() {
  if (auto set = environmentPath("VENDROSK_PREPARER"); !set.empty()) return set.string();
  std::error_code ec;
  const auto beside = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "vendrosk-prepare";
  if (!ec && std::filesystem::exists(beside, ec)) return beside.string();
  return VENDROSK_PREPARER_PATH;
}

// The preparer's environment: ours, with its allocator asked for huge pages where the system
// gives them on request. It allocates a region's worth of small pieces in a fresh process, and
// faulting that memory in four kilobytes at a time was a tenth of its time.
std::vector<std::string> preparerEnvironment() {
  constexpr std::string_view kTunables = "GLIBC_TUNABLES=", kHugePages = "glibc.malloc.hugetlb=1";
  std::vector<std::string> environment;
  bool tuned = false;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    if (text.starts_with(kTunables)) {
      text += (text.size() > kTunables.size() ? ":" : "") + std::string(kHugePages);
      tuned = true;
    }
    environment.push_back(std::move(text));
  }
  if (!tuned) environment.push_back(std::string(kTunables) + std::string(kHugePages));
  return environment;
}

struct ChildOutcome {
  bool prepared = false;
  std::string message;  // the preparer's own complaint, or what ended it
};

// Feeds the preparer's "progress <fraction> <stage>" lines to `progress` as they come.
void forwardProgress(std::string& pending, const RegionProgress& progress) {
  for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
    std::istringstream line(pending.substr(0, end));
    std::string word, stage;
    double fraction = 0;
    if (line >> word >> fraction && word == "progress") {
      std::getline(line >> std::ws, stage);
      if (progress) progress(fraction, stage);
    }
  }
}

ChildOutcome runPreparer(const std::string& source, const std::filesystem::path& target,
                         const RegionProgress& progress) {
  const std::string program = preparerProgram();
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0)
    return {false, std::string("cannot start the preparer: ") + std::strerror(errno)};
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return {false, std::string("cannot start the preparer: ") + std::strerror(errno)};
  }
  std::error_code ec;
  const auto sourceSize = static_cast<rlim_t>(std::filesystem::file_size(source, ec));
  // Everything the child needs is made before the fork: after it, only exec-safe calls.
  const std::string targetText = target.string();
  const char* argv[] = {program.c_str(), source.c_str(), targetText.c_str(), nullptr};
  const auto environment = preparerEnvironment();
  std::vector<const char*> envp;
  for (const std::string& entry : environment) envp.push_back(entry.c_str());
  envp.push_back(nullptr);
  const rlimit memory{kBaseAddressSpace + kAddressSpacePerSourceByte * sourceSize,
                      kBaseAddressSpace + kAddressSpacePerSourceByte * sourceSize};
  const rlimit cpu{kCpuSeconds, kCpuSeconds}, noCore{0, 0};
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The preparer ends with the thread that waits for it (a program closed meanwhile).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    if (kBoundAddressSpace) ::setrlimit(RLIMIT_AS, &memory);
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::execve(argv[0], const_cast<char* const*>(argv), const_cast<char* const*>(envp.data()));
    static const char kFailed[] = "cannot run the preparer\n";
    [[maybe_unused]] auto ignored = ::write(STDERR_FILENO, kFailed, sizeof kFailed - 1);
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) {
    ::close(out[0]);
    ::close(err[0]);
    return {false, std::string("cannot start the preparer: ") + std::strerror(errno)};
  }
  std::string pending, errors;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  for (int open = 2; open > 0;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (pollfd& fd : fds) {
      if (fd.fd < 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t got = ::read(fd.fd, buffer, sizeof buffer);
      if (got > 0 && &fd == &fds[0]) {
        pending.append(buffer, static_cast<std::size_t>(got));
        forwardProgress(pending, progress);
      } else if (got > 0) {
        if (errors.size() < 4096) errors.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fd.fd);
        fd.fd = -1;
        --open;
      }
    }
  }
  for (pollfd& fd : fds)
    if (fd.fd >= 0) ::close(fd.fd);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  while (!errors.empty() && (errors.back() == '\n' || errors.back() == ' ')) errors.pop_back();
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, {}};
  const std::string lastLine =
      errors.substr(errors.rfind('\n') == std::string::npos ? 0 : errors.rfind('\n') + 1);
  // The prepared file could not be written (a full disk, a folder that is not ours).
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotWrite && !errors.empty())
    return {false, "Region file " + source + " could not be prepared: " + lastLine};
  // The preparer reports what it could say about the source as its last line.
  // Decoding that ran into the memory limit, thrown or aborted.
  if (errors.find("bad_alloc") != std::string::npos)
    return {false, "Region file " + source + " could not be read: reading it needed too much memory"};
  // Only a line that names the file is the preparer's own: anything else that ends with status 1
  // (a sanitizer's report, a runtime's last words) says nothing a user can act on.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && lastLine.find(source) != std::string::npos)
    return {false, lastLine};
  std::string why;
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = ::sigabbrev_np(signal);
    why = signal == SIGXCPU
              ? "reading it took too long"
              : "reading it crashed (" + (name ? std::string("SIG") + name : std::to_string(signal)) + ")";
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    why = "the preparer " + program + " could not be run";
  } else {
    why = "reading it failed";
  }
  return {false, "Region file " + source + " could not be read: " + why};
}

}  // namespace

std::filesystem::path Region::preparedCacheFolder() {
  if (auto cache = environmentPath("XDG_CACHE_HOME"); !cache.empty()) return cache / "vendrosk";
  if (auto home = environmentPath("HOME"); !home.empty()) return home / ".cache" / "vendrosk";
  return std::filesystem::temp_directory_path() / "vendrosk-cache";
}

RegionLoadResult Region::open(const std::string& path, const RegionOpenOptions& options) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return {nullptr, path + ": no such file, or not a regular file"};
  if (std::filesystem::file_size(path, ec) == 0 || ec) return {nullptr, path + ": the file is empty"};
  const auto identity = SourceIdentity::of(path);
  if (!identity) return {nullptr, path + ": could not be read"};
  const auto folder = options.cacheFolder.empty() ? preparedCacheFolder() : options.cacheFolder;
  const auto prepared = preparedPathFor(folder, path);
  removeAbandonedTemporaries(prepared);

  // A prepared file that fails its checks, or whose contents do not hold together, is made again.
  const auto tryPrepared = [&](std::string& problem) -> std::shared_ptr<const Region> {
    auto opened = PreparedFile::open(prepared, *identity);
    if (!opened.file) {
      problem = opened.problem;
      return nullptr;
    }
    try {
      return readPrepared(std::move(opened.file), path);
    } catch (const PreparedFormatError& e) {
      problem = std::string("damaged: ") + e.what();
      return nullptr;
    }
  };
  std::string problem;
  if (auto region = tryPrepared(problem)) return {std::move(region), {}};
  if (problem != "missing")
    std::cerr << "vendrosk: prepared region " << prepared.string() << " " << problem
              << "; preparing it again\n";

  const ChildOutcome outcome = runPreparer(path, prepared, options.progress);
  if (!outcome.prepared) return {nullptr, outcome.message};
  if (auto region = tryPrepared(problem)) return {std::move(region), {}};
  return {nullptr, "Region file " + path + " could not be read: its prepared file " + prepared.string() +
                       " " + problem};
}

}  // namespace geo
