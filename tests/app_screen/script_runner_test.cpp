/*
 * Exercises the program's runner by parsing scripts and options, detecting a missing display, and
 * playing headless sessions end to end. Each run is judged by its exit code, its one-line messages
 * on stderr and the files it writes. Exit code 2 means refused before starting, 1 means a script
 * line failed, and 0 means the run finished, warnings included. Several tests drive an AppSession
 * directly to check typing, guidance, home folders and the location source.
 * withoutPreparationProgress strips the one timing-dependent kind of output, so exact message
 * checks stay stable.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "app_screen_fixture.h"
#include "platform/foundation/paths.h"
#include "platform/location/gpx_track.h"
#include "platform/render/pixel_buffer.h"
#include "runner/app_session.h"
#include "runner/display_check.h"
#include "runner/headless.h"
#include "runner/options.h"
#include "runner/script.h"
#include "runner/session_inputs.h"

namespace vendrosk::testing {
namespace {

using runner::Command;
using runner::ScriptError;

// What the program said, less the progress lines of a region preparation: a first preparation
// prints them once it runs past a second, as it may in a slow (sanitizer) build.
std::string withoutPreparationProgress(const std::string& said) {
  std::istringstream lines(said);
  std::string kept, line;
  while (std::getline(lines, line))
    if (line.rfind("vendrosk: preparing ", 0) != 0) kept += line + "\n";
  return kept;
}

TEST(ScriptTest, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  const auto parsed = runner::parseScript(
      "# a comment\n\nwait 2.5\ntap 10 20\nlong-press 1 2\ndrag 1 2 3 4 0.5\ntype Casino de Monte\n"
      "key return\nlocation 43.7 7.4\nlocation 43.7 7.4 13.9 90 5\ntap-view locationButton\n"
      "screenshot a.png\ncar connect\ncar disconnect\nquit\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<Command>>(parsed)) << std::get<ScriptError>(parsed).message;
  const auto& commands = std::get<std::vector<Command>>(parsed);
  ASSERT_EQ(commands.size(), 13u);
  EXPECT_EQ(commands[0].kind, Command::Kind::wait);
  EXPECT_EQ(commands[0].line, 3);
  EXPECT_EQ(commands[0].numbers, std::vector<double>{2.5});
  // Index 4 is the type command: its text is the rest of the line, spaces included.
  EXPECT_EQ(commands[4].text, "Casino de Monte");
  // Index 7 is the long location form, and all five of its numbers are kept.
  EXPECT_EQ(commands[7].numbers.size(), 5u);
  EXPECT_EQ(commands[8].text, "locationButton");
  EXPECT_EQ(commands[10].kind, Command::Kind::carConnect);
  EXPECT_EQ(commands[12].kind, Command::Kind::quit);

  // The longest allowed values, the poles and date line and the screens' last points are accepted.
  const auto edges = runner::parseScript(
      "wait 86400\ndrag 1 2 3 4 60\nlocation -90 -180\nlocation 90 180\ntap 0 0\ntap 389.5 843.5\n"
      "car tap 799 479\n");
  // Limits are inclusive: wait 86400, a 60-second drag, and latitude and longitude at ±90 and
  // ±180. The phone is 390 by 844, so 389.5 843.5 is inside, and the car is 800 by 480, so 799 479
  // is inside. A car tap parses with no car connect before it, because connection is checked only
  // when the script plays.
  ASSERT_TRUE(std::holds_alternative<std::vector<Command>>(edges)) << std::get<ScriptError>(edges).message;
}

TEST(ScriptTest, TheFirstBadLineStopsWithItsNumber) {
  struct Case {
    const char* script;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"wait 1\njump 3\n", 2, "unknown command 'jump'"},
      {"tap 10\n", 1, "expected: tap X Y"},
      {"# c\ntap 10 y\n", 2, "'y' is not a number"},
      {"wait -1\n", 1, "from 0 to 86400 seconds"},
      {"wait 1\nwait 86401\n", 2, "from 0 to 86400 seconds"},
      {"wait 1e9\n", 1, "from 0 to 86400 seconds"},
      {"drag 1 2 3 4 0\n", 1, "above 0 and up to 60 seconds"},
      {"drag 1 2 3 4 60.5\n", 1, "above 0 and up to 60 seconds"},
      {"\n\ndrag 1 2 3 4 1e300\n", 3, "above 0 and up to 60 seconds"},
      {"location 95 7\n", 1, "outside"},
      {"location -90.5 7\n", 1, "outside"},
      {"location 43 180.01\n", 1, "outside"},
      {"location 43 -181\n", 1, "outside"},
      {"screenshot ../x.png\n", 1, "ending in .png"},
      {"screenshot frame.jpg\n", 1, "ending in .png"},
      {"type\n", 1, "expected: type TEXT"},
      {"car park\n", 1, "car needs connect, disconnect, tap, tap-view, type or screenshot"},
      {"car tap 10\n", 1, "expected: car tap X Y"},
      {"car connect now\n", 1, "expected: car connect"},
      {"quit now\n", 1, "expected: quit"},
      {"wait nan\n", 1, "'nan' is not a number"},
      {"wait inf\n", 1, "'inf' is not a number"},
      {"drag 1 2 3 4 inf\n", 1, "'inf' is not a number"},
      {"location nan 7\n", 1, "'nan' is not a number"},
      // Touches off the screen they are for.
      {"wait 1\ntap 400 100\n", 2, "the point 400 100 is off the phone's 390 × 844 screen"},
      {"tap -1 10\n", 1, "off the phone's"},
      {"long-press 10 844\n", 1, "off the phone's"},
      {"drag 100 100 100 900 0.5\n", 1, "the point 100 900 is off the phone's"},
      {"drag -5 100 100 100 0.5\n", 1, "the point -5 100 is off"},
      {"car connect\ncar tap 799 480\n", 2, "the point 799 480 is off the car's 800 × 480 screen"},
      {"key enter\nkey space\n", 2, "key needs return (or enter, search), backspace or escape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto parsed = runner::parseScript(c.script);
    // Only the line and a part of the message are checked; the full message may say more.
    ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed));
    const auto& error = std::get<ScriptError>(parsed);
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
  }
}

// With no display the window says so in one line that points at the headless runner.
TEST(OptionsTest, AWindowNeedsADisplay) {
  // The environment lookup is passed in as a function, so each case sets its own variables, and a
  // name missing from the map returns null. The inner lambda copies the map, so the c_str pointers
  // it hands back stay valid while missingDisplay uses them.
  const auto withEnvironment = [](std::map<std::string, std::string> set) {
    return runner::missingDisplay([set](const char* name) -> const char* {
      const auto found = set.find(name);
      return found == set.end() ? nullptr : found->second.c_str();
    });
  };
  // An empty DISPLAY counts as no display. With only HOME and XDG_RUNTIME_DIR set, the result is a
  // single line, with no newline, that names --headless.
  const auto none =
      withEnvironment({{"HOME", "/home/x"}, {"DISPLAY", ""}, {"XDG_RUNTIME_DIR", "/run/user/1"}});
  ASSERT_TRUE(none);
  EXPECT_EQ(none->find('\n'), std::string::npos);
  EXPECT_NE(none->find("--headless"), std::string::npos) << *none;
  // Any one of DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER being set is enough for no message.
  EXPECT_FALSE(withEnvironment({{"DISPLAY", ":0"}}));
  EXPECT_FALSE(withEnvironment({{"WAYLAND_DISPLAY", "wayland-0"}}));
  EXPECT_FALSE(withEnvironment({{"SDL_VIDEODRIVER", "kmsdrm"}}));
}

TEST(OptionsTest, CommandLines) {
  const char* good[] = {"vendrosk",   "--headless", "--script", "s.txt",  "--out", "o",    "--location",
                        "43.74,7.42", "--scale",    "3",        "--home", "h",     "--car"};
  // 13 is the argument count, program name included.
  const auto parsed = runner::parseOptions(13, good);
  ASSERT_TRUE(std::holds_alternative<runner::Options>(parsed));
  const auto& options = std::get<runner::Options>(parsed);
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.location, (location::Coordinate{43.74, 7.42}));
  EXPECT_DOUBLE_EQ(options.effectiveScale(), 3);
  EXPECT_EQ(options.home, std::filesystem::path("h"));
  EXPECT_TRUE(options.car);
  // reproducible stays off unless asked for.
  EXPECT_FALSE(options.reproducible);
  const char* reproducible[] = {"vendrosk", "--headless", "--script",      "s.txt",
                                "--out",    "o",          "--reproducible"};
  const auto fixed = runner::parseOptions(7, reproducible);
  ASSERT_TRUE(std::holds_alternative<runner::Options>(fixed));
  EXPECT_TRUE(std::get<runner::Options>(fixed).reproducible);

  // Each of these yields a message string instead of Options. --headless with --script needs
  // --out, and --script with --out but no --headless is refused. --location needs two finite
  // values within range, and --scale 9 and NaN are refused. --home needs a value, unknown flags
  // are refused, and --reproducible alone is refused. --location with --gpx is refused in either
  // order.
  const std::vector<std::vector<const char*>> bad = {
      {"vendrosk", "--headless", "--script", "s.txt"},
      {"vendrosk", "--script", "s.txt", "--out", "o"},
      {"vendrosk", "--location", "43.7"},
      {"vendrosk", "--location", "91,7"},
      {"vendrosk", "--scale", "9"},
      {"vendrosk", "--scale", "nan"},
      {"vendrosk", "--location", "nan,7"},
      {"vendrosk", "--location", "43.7,nan"},
      {"vendrosk", "--home"},
      {"vendrosk", "--fly"},
      {"vendrosk", "--reproducible"},
      // Two answers to where the phone is.
      {"vendrosk", "--location", "43.7,7.4", "--gpx", "t.gpx"},
      {"vendrosk", "--gpx", "t.gpx", "--location", "43.7,7.4"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.back());
    EXPECT_TRUE(std::holds_alternative<std::string>(
        runner::parseOptions(static_cast<int>(args.size()), args.data())));
  }
}

// Distance between two colours, ignoring alpha.
double distance(ui::Color a, ui::Color b) {
  // Sum of the absolute red, green and blue differences, so a single channel off by 0.25 already
  // reaches a 0.25 threshold.
  return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

TEST_F(AppScreenTest, TheTourPlaysHeadlessAndItsFramesShowTheThemedControls) {
  runner::Options options;
  options.headless = true;
  options.home = env.root / "session-home";
  options.script = std::filesystem::path(VENDROSK_SOURCE_DIR) / "examples/tour.txt";
  options.out = env.root / "frames";
  std::ostringstream out, err;
  // Exit 0 means the whole script played, and stdout counts the frames written, six for the tour.
  ASSERT_EQ(runner::runHeadless(options, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("6 frame(s)"), std::string::npos) << out.str();

  // Frames are at scale 2, so the 390 by 844 point screen gives 780 by 1688 pixels, and every
  // point below is doubled.
  const auto frame = ui::PixelBuffer::fromPngFile((env.root / "frames/04-located.png").string());
  ASSERT_EQ(frame.width(), 780);
  ASSERT_EQ(frame.height(), 1688);
  const StyleTheme& western = allStyles().front().theme;
  // The locate-me button (bottom of the action column): themed fill inside, themed ring at its edge.
  const double buttonTop = 810 - 100 - 50, buttonLeft = 390 - 20 - 50;
  const ui::Color fill =
      frame.pixel(static_cast<int>((buttonLeft + 10) * 2), static_cast<int>((buttonTop + 25) * 2));
  EXPECT_LT(distance(fill, western.uiBackgroundColor), 0.25)
      << fill.red << " " << fill.green << " " << fill.blue;
  const ui::Color ring =
      frame.pixel(static_cast<int>((buttonLeft + 0.75) * 2), static_cast<int>((buttonTop + 25) * 2));
  EXPECT_LT(distance(ring, western.uiBorderColor), 0.35) << ring.red << " " << ring.green << " " << ring.blue;
  // The search bar's themed panel at the bottom.
  const ui::Color search = frame.pixel(static_cast<int>(300 * 2), static_cast<int>((810 - 20 - 28) * 2));
  EXPECT_LT(distance(search, western.uiBackgroundColor), 0.25);
  // The head-up display's speed line in the accent colour somewhere on its first line.
  bool accent = false;
  // Scans pixels with x from 56 to 199 and y from 150 to 181 (points 28 to 99 and 75 to 90). It
  // stops at the first pixel within 0.15 of the accent colour, so one matching text pixel passes.
  for (int x = 28 * 2; x < 100 * 2 && !accent; ++x)
    for (int y = (47 + 28) * 2; y < (47 + 44) * 2 && !accent; ++y)
      accent = distance(frame.pixel(x, y), western.uiAccentColor) < 0.15;
  EXPECT_TRUE(accent);
}

TEST_F(AppScreenTest, AScriptThatTapsAMissingViewStopsAtItsLine) {
  env.defaults().set(settings_key::kHasCompletedOnboarding, true);
  runner::Options options;
  options.headless = true;
  options.script = env.root / "bad.txt";
  options.out = env.root / "frames";
  struct Case {
    const char* script;
    const char* says;
  };
  // A failing line exits 1 and names file:line. The hidden start button and an unknown name fail
  // tap-view, car commands check whether a car is connected, car typing needs a search field, and
  // key needs a focused field. A tap off the phone, which parseScript itself refuses, is reported
  // the same way.
  const Case cases[] = {
      {"wait 3\n# the row is hidden without a route\ntap-view startButton\n",
       "bad.txt:3: no visible view named 'startButton'"},
      {"wait 3\ntap-view locationButton\ntap-view noSuchView\n",
       "bad.txt:3: no visible view named 'noSuchView'"},
      {"wait 3\ncar tap 100 100\n", "bad.txt:2: no car is connected"},
      {"wait 3\ncar connect\ncar connect\n", "bad.txt:3: a car is connected already"},
      {"wait 3\ncar connect\ncar type Casino\n", "bad.txt:3: the car screen shows no search field"},
      {"wait 3\nkey return\n", "bad.txt:2: no text field has the keyboard focus\n"},
      {"wait 3\ntap 500 10\n", "bad.txt:2: the point 500 10 is off the phone's 390 × 844 screen\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The same file is rewritten for each case. The temporary ofstream closes at the end of the
    // statement, so the script is complete on disk before runHeadless reads it.
    std::ofstream(*options.script) << c.script;
    std::ostringstream out, err;
    EXPECT_EQ(runner::runHeadless(options, out, err), 1);
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
}

// A track or region file that cannot be used stops the run before the app starts, with the
// file's own message, as a bad option does.
TEST_F(AppScreenTest, ABadTrackOrRegionFileStopsTheRunWithItsMessage) {
  runner::Options base;
  base.headless = true;
  base.script = env.root / "tour.txt";
  base.out = env.root / "frames";
  std::ofstream(*base.script) << "wait 1\nscreenshot a.png\n";
  const auto file = [&](const char* name, const std::string& text) {
    std::ofstream(env.root / name, std::ios::binary) << text;
    return env.root / name;
  };
  // Only the first 4096 bytes of the bundled region are kept, giving a file that starts correctly
  // but cannot be read to the end.
  std::ifstream monaco(std::filesystem::path(VENDROSK_SOURCE_DIR) / "data/regions/monaco.osm.pbf",
                       std::ios::binary);
  std::string truncated(4096, '\0');
  monaco.read(truncated.data(), static_cast<std::streamsize>(truncated.size()));

  const auto notGpx = file("page.gpx", "<?xml version=\"1.0\"?>\n<kml/>\n");
  const auto badPoint =
      file("bad.gpx", "<gpx>\n<trk><trkseg>\n<trkpt lat=\"x\" lon=\"7\"/>\n</trkseg></trk></gpx>\n");
  const auto empty = file("empty.osm.pbf", "");
  const auto fifo = env.root / "fifo.gpx";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto huge = file("huge.gpx", "");
  std::filesystem::resize_file(huge, location::GpxTrack::kMaxFileBytes + 1);  // sparse: no disk used
  const auto damaged = file("damaged.osm.pbf", truncated);
  const auto missing = env.root / "missing.osm.pbf";
  struct Case {
    std::optional<std::filesystem::path> gpx, region;
    std::string says;
  };
  const Case cases[] = {
      {notGpx, std::nullopt, notGpx.string() + ":2: not a GPX document"},
      {badPoint, std::nullopt, badPoint.string() + ":3: track point without a valid lat and lon"},
      {env.root / "none.gpx", std::nullopt, (env.root / "none.gpx").string() + ": cannot be opened"},
      {"/dev/zero", std::nullopt, "/dev/zero: is not a regular file"},
      {fifo, std::nullopt, fifo.string() + ": is not a regular file"},
      {env.root.path(), std::nullopt, env.root.path().string() + ": is a folder, not a file"},
      {huge, std::nullopt, huge.string() + ": is larger than 64 MB"},
      {std::nullopt, missing, missing.string() + ": no such file"},
      {std::nullopt, empty, empty.string() + ": the file is empty"},
      {std::nullopt, damaged, damaged.string() + ": could not be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    runner::Options options = base;
    options.gpx = c.gpx;
    options.region = c.region;
    std::ostringstream out, err;
    EXPECT_EQ(runner::runHeadless(options, out, err), 2);
    EXPECT_EQ(err.str().rfind("vendrosk: " + c.says, 0), 0u) << err.str();
    EXPECT_EQ(out.str(), "") << "nothing ran";
  }
  // No case got far enough to create the frames folder.
  EXPECT_FALSE(std::filesystem::exists(base.out->string()));
}

// A script that is not a regular file of a sensible size is refused before anything runs: a
// folder plays nothing, and /dev/zero or a FIFO would fill the memory or wait for ever.
TEST_F(AppScreenTest, AScriptThatIsNotARegularFileOrTooLargeIsRefused) {
  const auto fifo = env.root / "fifo.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto huge = env.root / "huge.txt";
  std::ofstream(huge) << "wait 1\n";
  // One byte past the limit is enough to be refused.
  std::filesystem::resize_file(huge, runner::kMaxScriptBytes + 1);
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {env.root.path(), "is a folder, not a file"},
      {"/dev/zero", "is not a regular file"},
      {fifo, "is not a regular file"},
      {huge, "is larger than 8 MB"},
      {env.root / "none.txt", "cannot be opened (No such file or directory)"},
  };
  for (const auto& [script, says] : cases) {
    SCOPED_TRACE(script);
    runner::Options options;
    options.headless = true;
    options.script = script;
    options.out = env.root / "frames";
    std::ostringstream out, err;
    EXPECT_EQ(runner::runHeadless(options, out, err), 2);
    // The message is matched whole: one line naming the script, with the system's own error text
    // for a missing file.
    EXPECT_EQ(err.str(), "vendrosk: cannot read script " + script.string() + ": it " + says + "\n");
    EXPECT_EQ(out.str(), "");
  }
}

// A home that cannot be written is refused in one line before anything starts; a home whose
// temporary folder cannot be made runs on, sharing pictures without a file, and says so.
TEST_F(AppScreenTest, AnUnwritableHomeIsRefusedAndAnUnusableTemporaryFolderIsAWarning) {
  env.defaults().set(settings_key::kHasCompletedOnboarding, true);
  runner::Options options;
  options.headless = true;
  options.script = env.root / "share.txt";
  options.out = env.root / "frames";
  std::ofstream(*options.script) << "wait 3\ntap-view shareButton\nwait 1\nscreenshot shared.png\n";
  std::ofstream(env.root / "plain") << "a file";
  struct Case {
    std::filesystem::path home;
    int code;
    std::string says;
  };
  // This home's tmp entry is a plain file, so its temporary folder cannot be made. Its
  // defaults.json marks onboarding done for this home.
  const auto tmpIsAFile = env.root / "home-with-tmp-file";
  std::filesystem::create_directories(tmpIsAFile);
  std::ofstream(tmpIsAFile / "tmp") << "a file";
  std::ofstream(tmpIsAFile / "defaults.json") << "{\"hasCompletedOnboarding\": true}\n";
  // A home under a plain file fails with the system's Not a directory, and the plain file itself
  // as home also fails. The home with tmp as a file only warns, and exits 0.
  std::vector<Case> cases = {
      {env.root / "plain" / "home", 2,
       "vendrosk: --home " + (env.root / "plain" / "home").string() +
           ": cannot be made a folder (Not a directory)\n"},
      {env.root / "plain", 2,
       "vendrosk: --home " + (env.root / "plain").string() + ": cannot be made a folder"},
      {tmpIsAFile, 0, "vendrosk: warning: cannot make the folder " + (tmpIsAFile / "tmp").string() + " ("},
  };
  // Permissions do not hold for the superuser.
  const auto readOnly = env.root / "read-only";
  if (::geteuid() != 0) {
    std::filesystem::create_directories(readOnly);
    std::filesystem::permissions(readOnly,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    cases.push_back({readOnly, 2,
                     "vendrosk: --home " + readOnly.string() + ": cannot write there (Permission denied)\n"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home);
    options.home = c.home;
    std::ostringstream out, err;
    EXPECT_EQ(runner::runHeadless(options, out, err), c.code);
    const std::string said = withoutPreparationProgress(err.str());
    EXPECT_EQ(said.rfind(c.says, 0), 0u) << said;
    if (c.code == 0) {
      // The warning and its consequence share one line, which ends with this text.
      EXPECT_NE(said.find("): pictures to share are offered without a file\n"), std::string::npos);
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  // The refused homes stopped before starting, so only the warning run can have written this
  // screenshot.
  EXPECT_TRUE(std::filesystem::exists(env.root / "frames" / "shared.png"))
      << "the run with the warning went on";
  if (std::filesystem::exists(readOnly))
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
}

// A place outside the region still runs (the map is empty there) after one line saying where
// the region is.
TEST_F(AppScreenTest, ALocationOutsideTheRegionIsAWarningNamingTheRegionsBounds) {
  env.defaults().set(settings_key::kHasCompletedOnboarding, true);
  runner::Options options;
  options.headless = true;
  options.script = env.root / "wait.txt";
  options.out = env.root / "frames";
  std::ofstream(*options.script) << "wait 2\n";
  struct Case {
    location::Coordinate where;
    bool warns;
  };
  for (const Case& c : {Case{runner::kDefaultLocation, false}, Case{{48.8584, 2.2945}, true}}) {
    SCOPED_TRACE(c.where.latitude);
    options.location = c.where;
    std::ostringstream out, err;
    EXPECT_EQ(runner::runHeadless(options, out, err), 0) << err.str();
    const std::string said = withoutPreparationProgress(err.str());
    if (!c.warns) {
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // The coordinates are printed to five decimals, so 48.8584 appears as 48.85840, and the line
    // goes on to name the region file and its bounds.
    EXPECT_EQ(said.rfind("vendrosk: warning: --location 48.85840,2.29450 is outside the region ", 0), 0u)
        << said;
    EXPECT_NE(said.find("monaco.osm.pbf (latitude 43.7"), std::string::npos) << said;
    EXPECT_NE(said.find(", longitude 7.3"), std::string::npos) << said;
  }
}

// During guidance the map screen's Cancel sits hidden under the navigation view; the name reaches
// the navigation view's End button, which leaves guidance for the same preview (the map screen's
// Cancel would drop the routes and log navigation_cancelled).
TEST_F(AppScreenTest, TapViewDuringGuidanceReachesTheNavigationViewsEndButton) {
  env.defaults().set("hasCompletedOnboarding", true);
  runner::AppSession session(runner::Options{});
  const auto commands = runner::parseScript(
      "wait 3\ntap-view locationButton\nwait 1.5\nlong-press 300 250\nwait 1\ntap-view startButton\nwait "
      "1.2\n");
  runner::ScriptRunner runner(session, env.root / "frames", 1);
  // run returns nothing when every command played, so ASSERT_FALSE means the whole script
  // succeeded.
  ASSERT_FALSE(runner.run(std::get<std::vector<Command>>(commands)));
  auto screen = session.app().mapScreen();
  ASSERT_TRUE(screen);
  auto navigation = screen->presentedViewController();
  ASSERT_TRUE(navigation) << "guidance is on";
  // The name cancelButton finds the End button inside the presented navigation view, not the map
  // screen's own button.
  const auto end = session.findView("cancelButton");
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->isDescendantOf(*navigation->view()));

  env.analytics.clear();
  ASSERT_FALSE(
      runner.run(std::get<std::vector<Command>>(runner::parseScript("tap-view cancelButton\nwait 1.2\n"))));
  // Leaving guidance dismisses the navigation view but keeps the routes, and logs no
  // navigation_cancelled.
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_TRUE(screen->navigationRoutes()) << "back in the preview";
  const auto names = env.analytics.names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "navigation_cancelled"), 0);
  // Now the map screen's own Cancel is the one in front.
  EXPECT_EQ(session.findView("cancelButton"), AdvancedViewControllerTestApi(*screen).cancelButton());
}

// Trip recordings, like settings and temporary files, go under --home and nowhere else.
TEST_F(AppScreenTest, ASessionWithAHomeKeepsItsApplicationSupportThere) {
  env.defaults().set(settings_key::kHasCompletedOnboarding, true);
  runner::Options options;
  options.home = env.root / "session-home";
  runner::AppSession session(options);
  // Making the session with a home redirects these folders, so they are read after AppSession is
  // built.
  const auto recordings = AppDelegate::historyRecordingDirectory();
  EXPECT_EQ(recordings, *options.home / "Application Support/historyRecordings");
  EXPECT_EQ(foundation::paths::temporaryDirectory(), *options.home / "tmp");
  EXPECT_EQ(foundation::paths::picturesDirectory(), *options.home / "Pictures");
}

// The share example writes its picture and the two saved copies inside the given home only, with
// the same names on every run, at the frames' scale.
TEST_F(AppScreenTest, TheShareScriptKeepsEveryPictureInsideItsHomeAndNamesThemReproducibly) {
  runner::Options options;
  options.headless = true;
  options.reproducible = true;
  options.home = env.root / "session-home";
  options.script = std::filesystem::path(VENDROSK_SOURCE_DIR) / "examples/share.txt";
  options.out = env.root / "frames";
  std::ostringstream out, err;
  ASSERT_EQ(runner::runHeadless(options, out, err), 0) << err.str();

  const auto names = [](const std::filesystem::path& folder) {
    std::vector<std::string> found;
    if (std::filesystem::exists(folder))
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  };
  // --reproducible fixes this name, so every run writes the same one.
  const std::string shared = "Vendrosk-Western-20260304-050618-000000";
  EXPECT_TRUE(names(*options.home / "tmp").empty()) << "the closed sheet took its file with it";
  // Sorted, " (2).png" comes before ".png" because a space sorts below a dot; the second saved
  // copy got the (2) suffix.
  EXPECT_EQ(names(*options.home / "Pictures"),
            (std::vector<std::string>{shared + " (2).png", shared + ".png"}));
  // The environment's own pictures and tmp folders stay empty, so nothing was written outside
  // --home.
  EXPECT_TRUE(names(env.root / "pictures").empty());
  EXPECT_TRUE(names(env.root / "tmp").empty());
  const auto picture =
      ui::PixelBuffer::fromPngFile((*options.home / "Pictures" / (shared + ".png")).string());
  // The saved picture has the frames' scale-2 size, 780 by 1688.
  EXPECT_EQ(picture.width(), 780);
  EXPECT_EQ(picture.height(), 1688);
}

TEST_F(AppScreenTest, TypingGoesToTheFocusedFieldOnly) {
  runner::Options options;
  env.defaults().set(settings_key::kHasCompletedOnboarding, true);
  runner::AppSession session(options);
  // With no focused text field, typing is refused.
  EXPECT_FALSE(session.type("Casino"));
  auto field = std::make_shared<ui::TextField>();
  session.window().addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_TRUE(session.type("Cas"));
  // The two escaped bytes make one character, which the backspace below removes whole, leaving
  // Casino.
  EXPECT_TRUE(session.type("ino\xC3\xA9"));
  EXPECT_TRUE(session.pressKey("backspace"));
  EXPECT_EQ(field->text(), "Casino");
  // Backspace takes a whole user-perceived character: an accent typed as a combining mark, a flag.
  EXPECT_TRUE(session.type(" Cafe\u0301\U0001F1F2\U0001F1E8"));
  EXPECT_TRUE(session.pressKey("backspace"));
  EXPECT_EQ(field->text(), "Casino Cafe\u0301");
  EXPECT_TRUE(session.pressKey("backspace"));
  EXPECT_EQ(field->text(), "Casino Caf");
  // An unknown key name is refused. Escape is accepted and ends the focus, so typing afterwards
  // fails.
  EXPECT_FALSE(session.pressKey("f1"));
  EXPECT_TRUE(session.pressKey("escape"));
  EXPECT_FALSE(session.type("x"));
}

}  // namespace
}  // namespace vendrosk::testing

namespace vendrosk::testing {
namespace {

TEST_F(AppScreenTest, TheSessionsLocationComesFromTheFixedPlaceOrARecordedTrack) {
  env.defaults().set(settings_key::kHasCompletedOnboarding, true);
  struct Case {
    std::optional<std::filesystem::path> gpx;
    const char* speedAfterTenSeconds;
  };
  const Case cases[] = {
      {std::nullopt, "0 KM/H"},  // standing still at the harbour, reported every second
      {std::filesystem::path(VENDROSK_SOURCE_DIR) / "examples/harbour-drive.gpx", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gpx ? c.gpx->string() : "fixed");
    runner::Options options;
    options.gpx = c.gpx;
    std::ostringstream messages;
    // loadSessionInputs reads the track, if any, before the session starts and reports problems
    // into messages. A good load says nothing beyond possible preparation progress.
    auto inputs = runner::loadSessionInputs(options, messages);
    ASSERT_TRUE(inputs) << messages.str();
    EXPECT_EQ(withoutPreparationProgress(messages.str()), "");
    runner::AppSession session(options, std::move(*inputs));
    // Ten seconds of virtual time take the session past the splash with fixes arriving, and the
    // initial zoom must have been applied by then.
    advance(10);
    auto screen = session.app().mapScreen();
    ASSERT_TRUE(screen);
    AdvancedViewControllerTestApi inside(*screen);
    const std::string speed = inside.hudView()->speedLabel->text();
    if (c.speedAfterTenSeconds)
      EXPECT_EQ(speed, c.speedAfterTenSeconds);
    else
      EXPECT_NE(speed, "0 KM/H") << "the track moves at about 15 km/h";
    EXPECT_NE(speed, "-- KM/H");
    EXPECT_TRUE(inside.hasInitialZoomApplied());

    // A fix given by hand takes over from the session's own source.
    location::Location casino(43.7396, 7.4276);
    casino.horizontalAccuracy = 5;
    casino.speed = 10;
    session.deliverLocation(casino);
    advance(5);
    // 10 m/s × 3.6 = 36 KM/H, and the coordinates now start 43.73 instead of showing the default
    // place.
    EXPECT_EQ(inside.hudView()->speedLabel->text(), "36 KM/H");
    EXPECT_EQ(inside.hudView()->coordLabel->text().substr(0, 5), "43.73");
    EXPECT_NE(inside.hudView()->coordLabel->text(), "43.7347, 7.4206");
  }
}

}  // namespace
}  // namespace vendrosk::testing
