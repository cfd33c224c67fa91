#include "desktop_window/virtual_x_server.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>

namespace desktop {

namespace {

// Starting the server on a busy machine may take a while; it has said nothing after this long
// only when something is wrong.
constexpr int kStartMilliseconds = 60'000;

// What the server writes to `fd` until it closes it or the time is up.
std::string readAll(int fd) {
  std::string text;
  char buffer[64];
  pollfd waiting{fd, POLLIN, 0};
  while (poll(&waiting, 1, kStartMilliseconds) > 0) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0 || text.size() > 16) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.find('\n') != std::string::npos) break;
  }
  return text;
}

}  // namespace

std::variant<std::unique_ptr<VirtualXServer>, std::string> VirtualXServer::start(
    int width, int height, const std::filesystem::path& log) {
  int ready[2];
  if (pipe(ready) != 0) return std::string("no pipe for Xvfb");
  // -displayfd: the server picks a free display and writes its number once it accepts clients.
  auto process = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                               std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                               "tcp", "+extension", "XTEST"},
      std::map<std::string, std::string>{}, log, ready[1]);
  close(ready[1]);
  std::string number = process->started() ? readAll(ready[0]) : std::string();
  close(ready[0]);
  while (!number.empty() && std::isspace(static_cast<unsigned char>(number.back()))) number.pop_back();
  if (!process->started()) return std::string("Xvfb could not be run (is it installed?)");
  if (number.empty() || !std::isdigit(static_cast<unsigned char>(number.front()))) {
    const auto status = process->waitForExit(std::chrono::seconds(5));
    return "Xvfb did not start" +
           (status ? " (exit status " + std::to_string(*status) + ")" : std::string()) + ": " +
           process->log();
  }
  return std::unique_ptr<VirtualXServer>(new VirtualXServer(std::move(process), ":" + number));
}

}  // namespace desktop
