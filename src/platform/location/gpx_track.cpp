/*
 * Reads GPX XML with expat, which calls back into a GpxReader on each opening tag, closing tag and
 * run of text. The reader collects track points and route points separately, then picks one list,
 * assigns times, copies the fixes into a GpxTrack and fills in missing speed and course. fail
 * records only the first error and stops the parser; read throws that error after parsing or after
 * timing. GpxReplaySource replays a parsed track on the main queue: each task schedules the next
 * one, and pending_ holds the one outstanding task.
 */
#include "platform/location/gpx_track.h"

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/foundation/input_file.h"
#include "platform/location/geodesy.h"

namespace location {
namespace {

// Reads `count` decimal digits at `text[at]`, moving `at` past them.
std::optional<int> digits(std::string_view text, std::size_t& at, int count) {
  // Fewer than `count` characters left is a failure, not a short read.
  if (at + static_cast<std::size_t>(count) > text.size()) return std::nullopt;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[at++];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Advances only on a match, so alternatives such as 'T' then 't' can be tried in turn.
bool expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // For "  ab \n", first is 2 and the last non-blank is 3, so the substring length is 2.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Parses an ISO 8601 time such as "2024-05-01T10:00:00Z", "…:00.250Z", "…:00+02:00" or
// "…:00" (read as UTC). Anything else, including out-of-range fields, is nullopt.
std::optional<double> parseTime(std::string_view raw) {
  const std::string_view text = trimmed(raw);
  std::size_t at = 0;
  const auto year = digits(text, at, 4);
  if (!year || !expect(text, at, '-')) return std::nullopt;
  const auto month = digits(text, at, 2);
  if (!month || !expect(text, at, '-')) return std::nullopt;
  const auto day = digits(text, at, 2);
  if (!day || !(expect(text, at, 'T') || expect(text, at, 't'))) return std::nullopt;
  const auto hour = digits(text, at, 2);
  if (!hour || !expect(text, at, ':')) return std::nullopt;
  const auto minute = digits(text, at, 2);
  if (!minute || !expect(text, at, ':')) return std::nullopt;
  const auto second = digits(text, at, 2);
  if (!second) return std::nullopt;
  double fraction = 0;
  // The fraction may use '.' or ','. The digits are summed at falling scales: ".250" gives 0.2 +
  // 0.05 + 0 = 0.25. A separator with no digits after it is rejected.
  if (expect(text, at, '.') || expect(text, at, ',')) {
    double scale = 0.1;
    const std::size_t first = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10)
      fraction += (text[at] - '0') * scale;
    if (at == first) return std::nullopt;
  }
  // The day is checked only against 31, not against the month's length. A second of 60 is
  // accepted.
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60)
    return std::nullopt;
  double offset = 0;
  // 'Z' means UTC, so the offset stays 0.
  if (expect(text, at, 'Z') || expect(text, at, 'z')) {
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const double sign = text[at++] == '+' ? 1 : -1;
    const auto zoneHours = digits(text, at, 2);
    // The colon is optional, so "+0200" and "+02:00" read alike.
    expect(text, at, ':');
    const auto zoneMinutes = digits(text, at, 2);
    if (!zoneHours || !zoneMinutes || *zoneHours > 23 || *zoneMinutes > 59) return std::nullopt;
    // "+02:00" gives 7200; it is subtracted below, so 10:00+02:00 becomes 08:00 UTC.
    offset = sign * (*zoneHours * 3600.0 + *zoneMinutes * 60.0);
  }
  // Any character left over, such as a second zone designator, rejects the time.
  if (at != text.size()) return std::nullopt;
  std::tm tm{};
  tm.tm_year = *year - 1900;
  tm.tm_mon = *month - 1;
  tm.tm_mday = *day;
  tm.tm_hour = *hour;
  tm.tm_min = *minute;
  tm.tm_sec = *second;
  // timegm reads the fields as UTC and returns seconds since the epoch. The fraction is added
  // afterwards because std::tm holds whole seconds only.
  return static_cast<double>(timegm(&tm)) + fraction - offset;
}

// A finite decimal number, surrounding white space allowed.
std::optional<double> parseNumber(const std::string& text) {
  std::istringstream in(text);
  double value;
  // Text that does not start with a number fails here. The next line allows only trailing white
  // space.
  if (!(in >> value)) return std::nullopt;
  in >> std::ws;
  if (!in.eof() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// expat is created without namespace processing, so names keep their prefixes: "gpx:trkpt" becomes
// "trkpt".
std::string_view localName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

// Holds parse state across callbacks, so each instance reads one document, as GpxTrack::parse does
// by making a new one per call.
class GpxReader {
 public:
  explicit GpxReader(std::string sourceName) : source_(std::move(sourceName)) {}

  GpxTrack read(std::string_view text) {
    // The unique_ptr frees the parser on every exit, including throws. parser_ is a plain copy
    // that is valid only during read.
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                        &XML_ParserFree);
    parser_ = parser.get();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &GpxReader::onStart, &GpxReader::onEnd);
    XML_SetCharacterDataHandler(parser_, &GpxReader::onText);
    // The whole text is parsed in one final call. load caps files at 64 MiB, which fits the int
    // length.
    if (XML_Parse(parser_, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_ERROR) {
      // fail stops the parser, which makes XML_Parse report an error. The recorded message is
      // thrown in place of expat's abort error.
      if (!error_.empty()) throw GpxError(error_);
      fail(XML_ErrorString(XML_GetErrorCode(parser_)));
      throw GpxError(error_);
    }
    // A file with a recorded track replays it; one with only a planned route drives the route.
    std::vector<Point>& points = trackPoints_.empty() ? routePoints_ : trackPoints_;
    if (points.empty()) throw GpxError(source_ + ": the file has no track or route points");
    // Timing errors go through fail into error_ and are thrown on the next line.
    assignTimes(points);
    if (!error_.empty()) throw GpxError(error_);
    for (const Point& point : points) track_.points.push_back(point.fix);
    deriveMotion();
    return std::move(track_);
  }

 private:
  // `line` is the line of the point's opening tag, so timing errors found after parsing still name
  // it. `kind` names the point in messages.
  struct Point {
    Location fix;
    std::optional<double> time;
    XML_Size line = 0;
    const char* kind = "track point";
  };

  static void onStart(void* self, const char* name, const char** attributes) {
    static_cast<GpxReader*>(self)->start(localName(name), attributes);
  }
  static void onEnd(void* self, const char* name) { static_cast<GpxReader*>(self)->end(localName(name)); }
  static void onText(void* self, const char* text, int length) {
    // Text may arrive in several pieces, so it accumulates. start clears it, so a closing tag sees
    // only the text since the last opening tag.
    static_cast<GpxReader*>(self)->text_.append(text, static_cast<std::size_t>(length));
  }

  void start(std::string_view name, const char** attributes) {
    text_.clear();
    // Only the first element is checked: any root other than gpx fails the file.
    if (!sawGpx_) {
      if (name != "gpx") return fail("not a GPX document");
      sawGpx_ = true;
    }
    // While a point is open, a nested trkpt or rtept does not start another point. Every other
    // element only clears the text.
    if (point_ || (name != "trkpt" && name != "rtept")) return;
    point_ = Point{};
    point_->kind = name == "trkpt" ? "track point" : "route point";
    std::optional<double> lat, lon;
    // expat passes attributes as name/value pairs ending in a null name.
    for (const char** a = attributes; *a; a += 2) {
      if (std::strcmp(a[0], "lat") == 0) lat = parseNumber(a[1]);
      if (std::strcmp(a[0], "lon") == 0) lon = parseNumber(a[1]);
    }
    // A missing attribute, a non-number, |lat| > 90 or |lon| > 180 all fail the file.
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180) {
      return fail(std::string(point_->kind) + " without a valid lat and lon");
    }
    point_->fix = Location(*lat, *lon);
    // A non-negative accuracy makes every file fix valid under Location::isValid.
    point_->fix.horizontalAccuracy = kDefaultAccuracy;
    point_->line = XML_GetCurrentLineNumber(parser_);
  }

  void end(std::string_view name) {
    // Closing tags outside a point are ignored, so times and elevations outside points never reach
    // a fix.
    if (!point_) return;
    if (name == "trkpt" || name == "rtept") {
      (name == "trkpt" ? trackPoints_ : routePoints_).push_back(*point_);
      point_.reset();
      return;
    }
    const auto value = parseNumber(text_);
    if (name == "time") {
      const auto time = parseTime(text_);
      if (!time) return fail("unreadable time \"" + text_ + "\"");
      point_->time = time;
    } else if (name == "ele" || name == "speed" || name == "course") {
      if (!value) return fail("unreadable " + std::string(name) + " \"" + text_ + "\"");
      if (name == "ele") point_->fix.altitude = *value;
      if (name == "speed") point_->fix.speed = *value;
      if (name == "course") point_->fix.course = *value;
    }
  }

  // Timed points keep their times; a file whose points carry no times at all (a planned route,
  // a track drawn on a map) is driven at a steady speed. Loggers that mix fractional-second
  // precisions can step back by a fraction of a second: such a point takes the time before it.
  void assignTimes(std::vector<Point>& points) {
    // The first untimed point is found up front, so the mixed-times error below can name its line.
    const auto untimed = std::find_if(points.begin(), points.end(), [](const Point& p) { return !p.time; });
    if (std::none_of(points.begin(), points.end(), [](const Point& p) { return p.time.has_value(); })) {
      double time = 0;
      for (std::size_t i = 0; i < points.size(); ++i) {
        // Time grows with distance at the steady speed: two points 139 m apart are 10 s apart.
        if (i > 0) time += points[i - 1].fix.distanceFrom(points[i].fix) / kUntimedSpeed;
        points[i].fix.timestamp = time;
      }
      return;
    }
    if (untimed != points.end())
      return fail(std::string(untimed->kind) + " without a time (other points have one)", untimed->line);
    for (std::size_t i = 0; i < points.size(); ++i) {
      double time = *points[i].time;
      if (i > 0) {
        const double before = points[i - 1].fix.timestamp;
        // Example with the point before at 100: 99.5 passes and is raised to 100; 99.0 passes (not
        // below 99); 98.9 fails.
        if (time < before - kTimeJitter)
          return fail(std::string(points[i].kind) + " earlier than the one before it", points[i].line);
        // Raising such a point to the time before it keeps timestamps from ever decreasing.
        time = std::max(time, before);
      }
      points[i].fix.timestamp = time;
    }
  }

  // Points without speed or course take them from the step towards them (the first point from
  // the step after it).
  void deriveMotion() {
    auto& points = track_.points;
    // A single point has no neighbour, so it keeps unknown speed and course.
    for (std::size_t i = 0; i < points.size() && points.size() > 1; ++i) {
      // Point 0 uses the step from 0 to 1; every later point uses the step that arrives at it.
      const Location& from = points[i == 0 ? 0 : i - 1];
      const Location& to = points[i == 0 ? 1 : i];
      const double seconds = to.timestamp - from.timestamp;
      // Points sharing a timestamp keep their speed unknown rather than dividing by zero.
      if (!points[i].hasSpeed() && seconds > 0) points[i].speed = from.distanceFrom(to) / seconds;
      // A step of no length leaves the course unknown, since it has no direction.
      if (!points[i].hasCourse() && from.distanceFrom(to) > 0) {
        points[i].course = bearingDegrees(from.coordinate, to.coordinate);
      }
    }
  }

  // Only the first error is kept, so the root cause is reported rather than its knock-on effects.
  // With no line given, the parser's current line is used.
  void fail(const std::string& message, XML_Size line = 0) {
    if (!error_.empty()) return;
    if (line == 0) line = XML_GetCurrentLineNumber(parser_);
    error_ = source_ + ":" + std::to_string(line) + ": " + message;
    XML_StopParser(parser_, XML_FALSE);
  }

  static constexpr double kDefaultAccuracy = 5;
  // Points without times are driven at 13.9 m/s (50 km/h), a steady town driving speed.
  static constexpr double kUntimedSpeed = 13.9;
  // How far back in time a point may step before the file counts as out of order.
  static constexpr double kTimeJitter = 1.0;

  std::string source_;
  XML_Parser parser_ = nullptr;
  GpxTrack track_;
  std::vector<Point> trackPoints_;
  std::vector<Point> routePoints_;
  // The point whose tag is open; empty between points.
  std::optional<Point> point_;
  std::string text_;
  std::string error_;
  // Makes the root check run only for the first element.
  bool sawGpx_ = false;
};

}  // namespace

GpxTrack GpxTrack::parse(std::string_view text, const std::string& sourceName) {
  return GpxReader(sourceName).read(text);
}

GpxTrack GpxTrack::load(const std::filesystem::path& file) {
  // InputFile reports a non-regular file, an oversize file or a read failure through `problem`.
  const auto input = foundation::InputFile::read(file, kMaxFileBytes);
  if (!input.problem.empty()) throw GpxError(file.string() + ": " + input.problem);
  return parse(input.bytes, file.string());
}

void GpxReplaySource::start(Handler handler) {
  // Cancels any pending delivery, so a restart replays from the first point.
  stop();
  handler_ = std::move(handler);
  // startTime_ anchors the file's first timestamp to the queue's clock.
  startTime_ = foundation::MainQueue::main().now();
  schedule(0, 0);
}

void GpxReplaySource::stop() {
  if (pending_ != 0) foundation::MainQueue::main().cancel(pending_);
  pending_ = 0;
}

void GpxReplaySource::schedule(std::size_t index, double delay) {
  pending_ = foundation::MainQueue::main().asyncAfter(delay, [this, index] {
    // Cleared first, so once the last point is delivered no task is pending and isRunning reads
    // false.
    pending_ = 0;
    const auto& points = track_.points;
    Location fix = points[index];
    // With file times 1000 and 1005 and startTime_ 50, the fixes carry 50 and 55.
    fix.timestamp = startTime_ + (fix.timestamp - points.front().timestamp);
    if (index + 1 < points.size()) {
      const double due = startTime_ + (points[index + 1].timestamp - points.front().timestamp);
      // The delay is measured from now against the fixed anchor, so lateness does not add up. If
      // point 0 runs at 50.2, the next delay is 4.8.
      schedule(index + 1, due - foundation::MainQueue::main().now());
    }
    const Handler handler = handler_;  // the handler may stop or release this source
    handler(fix);
  });
}

}  // namespace location
