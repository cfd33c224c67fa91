/*
 * Parses a line-based script into Commands and plays them against an AppSession. Parsing trims
 * each line, skips blank lines and # comments, peels off an optional car prefix, and looks the
 * command up in a table that says whether it takes text or how many numbers; arguments are then
 * range-checked before car forms are given their own kinds. ScriptRunner executes the commands in
 * order, draining the main queue before the first and after each one, and stops at quit or at the
 * first command that fails, reporting that command's line. Every screenshot written is recorded in
 * frames_.
 */
#include "runner/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/foundation/main_queue.h"
#include "platform/location/location.h"
#include "platform/ui/display_environment.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view_lookup.h"
#include "runner/app_session.h"

namespace vendrosk::runner {

namespace {

using Kind = Command::Kind;

// One row per command word: the number bounds say how many numbers may follow, and arguments is
// the usage text shown in error messages.
struct Syntax {
  const char* name;
  Kind kind;
  int minNumbers, maxNumbers;  // -1: takes text instead
  const char* arguments;
};

// Found by exact name in parseScript; the car forms reuse these rows, so car tap takes the same X
// Y as tap.
constexpr Syntax kSyntax[] = {
    {"wait", Kind::wait, 1, 1, "SECONDS"},
    {"tap", Kind::tap, 2, 2, "X Y"},
    {"long-press", Kind::longPress, 2, 2, "X Y"},
    {"drag", Kind::drag, 5, 5, "X1 Y1 X2 Y2 SECONDS"},
    {"type", Kind::type, -1, -1, "TEXT"},
    {"key", Kind::key, -1, -1, "NAME"},
    {"location", Kind::location, 2, 5, "LAT LON [SPEED COURSE ACCURACY]"},
    {"tap-view", Kind::tapView, -1, -1, "NAME"},
    {"screenshot", Kind::screenshot, -1, -1, "NAME.png"},
    {"quit", Kind::quit, 0, 0, ""},
};

// Only spaces, tabs and carriage returns are stripped, so scripts with CRLF line ends parse like
// LF ones.
std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

// A finite number: "nan" and "inf" would slip past every range check below.
bool parseNumber(const std::string& word, double& out) {
  // The whole word must be a number: "12px" stops at the p and is refused.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
  return error == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// Longer waits and drags are typing mistakes: a day of virtual time already replays 86,400
// location fixes, and a drag is played as 60 touch moves a second.
constexpr double kLongestWait = 24 * 60 * 60;
constexpr double kLongestDrag = 60;

// "390 × 844": a screen's size as the messages give it.
std::string sizeText(ui::Size size) {
  // The cast truncates toward zero, so 390.5 shows as 390.
  const auto whole = [](double v) { return std::to_string(static_cast<long>(v)); };
  return whole(size.width) + " × " + whole(size.height);
}

// Touches land on the screen they are for: the phone's, or the car's for `car tap`.
std::optional<std::string> checkOnScreen(const Command& c, bool car) {
  // x and y must be at least 0 and strictly below the width and height: on a screen 390 wide, x
  // 390 is off it.
  const ui::Rect screen = car ? ui::Screen::car().bounds() : ui::Screen::phone().bounds();
  const auto& n = c.numbers;
  // A drag checks its start (numbers 0 and 1) and its end (numbers 2 and 3); taps and long presses
  // check one point.
  const std::size_t points = c.kind == Kind::drag ? 2 : 1;
  for (std::size_t p = 0; p < points; ++p) {
    const double x = n[2 * p], y = n[2 * p + 1];
    if (x < 0 || y < 0 || x >= screen.width() || y >= screen.height()) {
      std::ostringstream text;
      text << "the point " << x << " " << y << " is off the " << (car ? "car's " : "phone's ")
           << sizeText(screen.size) << " screen";
      return text.str();
    }
  }
  return std::nullopt;
}

// The keys a script can press.
bool isKeyName(const std::string& name) {
  for (const char* key : {"return", "enter", "search", "backspace", "escape"})
    if (name == key) return true;
  return false;
}

std::optional<std::string> checkArguments(const Command& c, bool car) {
  const auto& n = c.numbers;
  switch (c.kind) {
    case Kind::tap:
    case Kind::longPress:
    case Kind::drag:
      if (auto problem = checkOnScreen(c, car)) return problem;
      if (c.kind == Kind::drag && (n[4] <= 0 || n[4] > kLongestDrag))
        return "drag needs a duration above 0 and up to 60 seconds";
      break;
    case Kind::wait:
      if (n[0] < 0 || n[0] > kLongestWait) return "wait needs a duration from 0 to 86400 seconds (a day)";
      break;
    case Kind::location:
      if (n[0] < -90 || n[0] > 90 || n[1] < -180 || n[1] > 180)
        return "location is outside -90...90, -180...180";
      break;
    case Kind::key:
      // The same five names AppSession::pressKey handles, so a parsed key can fail only for lack
      // of focus, never for its name.
      if (!isKeyName(c.text)) return "key needs return (or enter, search), backspace or escape";
      break;
    case Kind::screenshot:
      // The size check refuses a bare ".png", and the slash check keeps the file directly inside
      // the out folder.
      if (c.text.find('/') != std::string::npos || !c.text.ends_with(".png") || c.text.size() <= 4)
        return "screenshot needs a file name ending in .png (no folders)";
      break;
    default:
      break;
  }
  return std::nullopt;
}

// The car's form of a command that also exists for the phone.
Kind carKind(Kind kind) {
  // Reached only for the four commands parseScript lets through after car; everything other than
  // tap, tap-view and type is therefore screenshot.
  switch (kind) {
    case Kind::tap:
      return Kind::carTap;
    case Kind::tapView:
      return Kind::carTapView;
    case Kind::type:
      return Kind::carType;
    default:
      return Kind::carScreenshot;
  }
}

}  // namespace

std::variant<std::vector<Command>, ScriptError> parseScript(const std::string& text) {
  std::vector<Command> commands;
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    // Blank and comment lines are counted too, so error numbers match the lines of the file.
    ++number;
    const std::string line = trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const auto space = line.find_first_of(" \t");
    const std::string word = line.substr(0, space);
    const std::string rest =
        space == std::string::npos ? std::string() : trim(std::string_view(line).substr(space));

    Command command;
    command.line = number;
    std::string name = word;
    std::string arguments = rest;
    // For car commands the second word is the command name and the rest are its arguments.
    const bool car = word == "car";
    if (car) {
      const auto gap = rest.find_first_of(" \t");
      name = rest.substr(0, gap);
      arguments = gap == std::string::npos ? std::string() : trim(std::string_view(rest).substr(gap));
      // connect and disconnect take no arguments and bypass the syntax table.
      if (name == "connect" || name == "disconnect") {
        if (!arguments.empty()) return ScriptError{number, "expected: car " + name};
        command.kind = name == "connect" ? Kind::carConnect : Kind::carDisconnect;
        commands.push_back(command);
        continue;
      }
      if (name != "tap" && name != "tap-view" && name != "type" && name != "screenshot")
        return ScriptError{number, "car needs connect, disconnect, tap, tap-view, type or screenshot"};
    }
    const Syntax* syntax = nullptr;
    for (const auto& s : kSyntax)
      if (name == s.name) syntax = &s;
    if (!syntax) return ScriptError{number, "unknown command '" + word + "'"};
    command.kind = syntax->kind;
    // For example, "car tap X Y", or "quit" with no trailing space since its arguments text is
    // empty.
    const std::string usage =
        std::string(car ? "car " : "") + syntax->name + (syntax->arguments[0] ? " " : "") + syntax->arguments;
    if (syntax->minNumbers < 0) {
      if (arguments.empty()) return ScriptError{number, "expected: " + usage};
      // The rest of the line is kept as it stands, inner spaces included: "type hello world" types
      // "hello world".
      command.text = arguments;
    } else {
      std::istringstream words(arguments);
      std::string w;
      while (words >> w) {
        double value = 0;
        if (!parseNumber(w, value))
          return ScriptError{number, "'" + w + "' is not a number; expected: " + usage};
        command.numbers.push_back(value);
      }
      const int count = static_cast<int>(command.numbers.size());
      // "location 43.7 7.4 5" gives 3 numbers, within the 2 to 5 allowed.
      if (count < syntax->minNumbers || count > syntax->maxNumbers)
        return ScriptError{number, "expected: " + usage};
    }
    // Checked before the kind becomes a car kind, so the phone command's rules apply, measured
    // against the car's screen.
    if (auto problem = checkArguments(command, car)) return ScriptError{number, *problem};
    if (car) command.kind = carKind(command.kind);
    commands.push_back(std::move(command));
  }
  return commands;
}

ScriptRunner::ScriptRunner(AppSession& session, std::filesystem::path outDir, double scale)
    : session_(session), outDir_(std::move(outDir)), scale_(scale) {}

void ScriptRunner::settle() {
  // Runs queued work until nothing is left, so each command sees everything the previous one set
  // off.
  foundation::MainQueue::main().runUntilIdle();
}

std::optional<ScriptError> ScriptRunner::run(const std::vector<Command>& commands) {
  // Lets the work queued by launching finish before the first command.
  settle();
  for (const auto& command : commands) {
    // quit ends the run without error; the commands after it are parsed but never played.
    if (command.kind == Kind::quit) break;
    if (auto problem = execute(command)) return ScriptError{command.line, *problem};
    settle();
  }
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::execute(const Command& c) {
  auto& queue = foundation::MainQueue::main();
  auto& touches = session_.touches();
  const auto& n = c.numbers;
  switch (c.kind) {
    case Kind::wait:
      // Moves the virtual clock ahead, running whatever falls due in that time.
      queue.advance(n[0]);
      return std::nullopt;
    case Kind::tap:
      touches.tap({n[0], n[1]});
      return std::nullopt;
    case Kind::longPress:
      // Held past the half second that makes a press long.
      touches.longPress({n[0], n[1]}, 0.6);
      return std::nullopt;
    case Kind::drag: {
      // About 60 moves a second and never fewer than 2: a 0.5 s drag makes 30 steps of 1/60 s, and
      // a 0.01 s drag makes 2 steps of 0.005 s.
      const int steps = std::max(2, static_cast<int>(n[4] * 60));
      touches.drag({n[0], n[1]}, {n[2], n[3]}, steps, n[4] / steps);
      return std::nullopt;
    }
    case Kind::type:
      if (!session_.type(c.text)) return std::string("no text field has the keyboard focus");
      return std::nullopt;
    case Kind::key:
      if (!session_.pressKey(c.text)) return std::string("no text field has the keyboard focus");
      return std::nullopt;
    case Kind::location: {
      location::Location fix(n[0], n[1]);
      // Missing speed and course become -1, and a missing accuracy becomes 5, the accuracy the
      // standing-still timer also uses.
      fix.speed = n.size() > 2 ? n[2] : -1;
      fix.course = n.size() > 3 ? n[3] : -1;
      fix.horizontalAccuracy = n.size() > 4 ? n[4] : 5;
      // Stamped with the virtual clock, so times follow the script's waits.
      fix.timestamp = queue.now();
      // This also stops the standing-still timer and drops any replayed track.
      session_.deliverLocation(fix);
      return std::nullopt;
    }
    case Kind::tapView: {
      auto view = session_.findView(c.text);
      if (!view) return "no visible view named '" + c.text + "'";
      touches.tap(ui::tapPoint(*view));
      return std::nullopt;
    }
    case Kind::screenshot: {
      std::error_code error;
      // A failure to create the folder is not reported here; the render that follows fails instead
      // and names the path.
      std::filesystem::create_directories(outDir_, error);
      const auto path = outDir_ / c.text;
      if (!ui::renderToPng(session_.window(), scale_, path.string())) return "cannot write " + path.string();
      frames_.push_back(path);
      return std::nullopt;
    }
    case Kind::carConnect:
      if (!session_.connectCar()) return std::string("a car is connected already");
      return std::nullopt;
    case Kind::carDisconnect:
      if (!session_.disconnectCar()) return std::string("no car is connected");
      return std::nullopt;
    case Kind::carTap:
      // carTouches is null while no car is connected.
      if (!session_.carTouches()) return std::string("no car is connected");
      session_.carTouches()->tap({n[0], n[1]});
      return std::nullopt;
    case Kind::carTapView: {
      if (!session_.carTouches()) return std::string("no car is connected");
      auto view = session_.findCarView(c.text);
      if (!view) return "no visible view named '" + c.text + "' on the car screen";
      session_.carTouches()->tap(ui::tapPoint(*view));
      return std::nullopt;
    }
    case Kind::carType:
      // The window is checked first, so a missing car gives a different message from a car screen
      // without a search field.
      if (!session_.carWindow()) return std::string("no car is connected");
      if (!session_.typeInCar(c.text)) return std::string("the car screen shows no search field");
      return std::nullopt;
    case Kind::carScreenshot: {
      if (!session_.carWindow()) return std::string("no car is connected");
      std::error_code error;
      std::filesystem::create_directories(outDir_, error);
      const auto path = outDir_ / c.text;
      if (!ui::renderToPng(*session_.carWindow(), scale_, path.string()))
        return "cannot write " + path.string();
      frames_.push_back(path);
      return std::nullopt;
    }
    case Kind::quit:
      // run breaks on quit before calling execute, so this case only completes the switch.
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace vendrosk::runner
