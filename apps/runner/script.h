#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/graphics/geometry.h"

namespace vendrosk::runner {

class AppSession;

// One line of a session script.
struct Command {
  enum class Kind {
    wait,
    tap,
    longPress,
    drag,
    type,
    key,
    location,
    tapView,
    screenshot,
    carConnect,
    carDisconnect,
    carTap,
    carTapView,
    carType,
    carScreenshot,
    quit
  };
  Kind kind = Kind::wait;
  int line = 0;
  std::vector<double> numbers;  // wait: seconds; tap: x y; drag: x1 y1 x2 y2 seconds; location: lat lon [...]
  std::string text;             // type: the text; key: its name; tap-view: the view; screenshot: the file
                                // (the same for the car's tap, tap-view, type and screenshot)
};

struct ScriptError {
  int line = 0;
  std::string message;
  // "FILE:LINE: message", as compilers say where a file goes wrong.
  std::string describe(const std::string& file) const {
    return file + ":" + std::to_string(line) + ": " + message;
  }
};

// Reads a script: one command per line, blank lines and "#" comments skipped. The first bad
// line is an error.
std::variant<std::vector<Command>, ScriptError> parseScript(const std::string& text);

// Plays commands on the main queue's virtual clock against a session and writes screenshots
// as PNG files into `outDir` at `scale` pixels per point.
class ScriptRunner {
 public:
  ScriptRunner(AppSession& session, std::filesystem::path outDir, double scale);

  // Runs until the end or `quit`; the first failing command stops the run.
  std::optional<ScriptError> run(const std::vector<Command>& commands);
  const std::vector<std::filesystem::path>& frames() const { return frames_; }

 private:
  std::optional<std::string> execute(const Command& command);
  void settle();

  AppSession& session_;
  std::filesystem::path outDir_;
  double scale_;
  std::vector<std::filesystem::path> frames_;
};

}  // namespace vendrosk::runner
