#include "platform/location/gpx_track.h"

#include <expat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/location/geodesy.h"

namespace location {
namespace {

// Parses an ISO 8601 time such as "2024-05-01T10:00:00Z", "…:00.250Z" or "…:00+02:00".
std::optional<double> parseTime(const std::string& text) {
  int year, month, day, hour, minute;
  double second;
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%lf%n", &year, &month, &day, &hour, &minute, &second,
                  &consumed) != 6) {
    return std::nullopt;
  }
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  double seconds = static_cast<double>(timegm(&tm)) + second;
  const char* zone = text.c_str() + consumed;
  if (*zone == 'Z' || *zone == '\0') return seconds;
  int zoneHours, zoneMinutes;
  if ((*zone == '+' || *zone == '-') && std::sscanf(zone + 1, "%2d:%2d", &zoneHours, &zoneMinutes) == 2) {
    const double offset = zoneHours * 3600.0 + zoneMinutes * 60.0;
    return *zone == '+' ? seconds - offset : seconds + offset;
  }
  return std::nullopt;
}

std::optional<double> parseNumber(const std::string& text) {
  std::istringstream in(text);
  double value;
  if (!(in >> value)) return std::nullopt;
  in >> std::ws;
  if (!in.eof()) return std::nullopt;
  return value;
}

std::string_view localName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

class GpxReader {
 public:
  explicit GpxReader(std::string sourceName) : source_(std::move(sourceName)) {}

  GpxTrack read(std::string_view text) {
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                        &XML_ParserFree);
    parser_ = parser.get();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &GpxReader::onStart, &GpxReader::onEnd);
    XML_SetCharacterDataHandler(parser_, &GpxReader::onText);
    if (XML_Parse(parser_, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_ERROR) {
      if (!error_.empty()) throw GpxError(error_);
      fail(XML_ErrorString(XML_GetErrorCode(parser_)));
      throw GpxError(error_);
    }
    if (track_.points.empty()) throw GpxError(source_ + ": the track has no points");
    deriveMotion();
    return std::move(track_);
  }

 private:
  static void onStart(void* self, const char* name, const char** attributes) {
    static_cast<GpxReader*>(self)->start(localName(name), attributes);
  }
  static void onEnd(void* self, const char* name) { static_cast<GpxReader*>(self)->end(localName(name)); }
  static void onText(void* self, const char* text, int length) {
    static_cast<GpxReader*>(self)->text_.append(text, static_cast<std::size_t>(length));
  }

  void start(std::string_view name, const char** attributes) {
    text_.clear();
    if (!sawGpx_) {
      if (name != "gpx") return fail("not a GPX document");
      sawGpx_ = true;
    }
    if (name != "trkpt") return;
    std::optional<double> lat, lon;
    for (const char** a = attributes; *a; a += 2) {
      if (std::strcmp(a[0], "lat") == 0) lat = parseNumber(a[1]);
      if (std::strcmp(a[0], "lon") == 0) lon = parseNumber(a[1]);
    }
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180) {
      return fail("track point without a valid lat and lon");
    }
    point_ = Point{};
    point_->fix = Location(*lat, *lon);
    point_->fix.horizontalAccuracy = kDefaultAccuracy;
    point_->line = XML_GetCurrentLineNumber(parser_);
  }

  void end(std::string_view name) {
    if (!point_) return;
    if (name == "trkpt") return finishPoint();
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

  void finishPoint() {
    if (!point_->time) return fail("track point without a time", point_->line);
    if (!track_.points.empty() && *point_->time < track_.points.back().timestamp) {
      return fail("track point earlier than the one before it", point_->line);
    }
    point_->fix.timestamp = *point_->time;
    track_.points.push_back(point_->fix);
    point_.reset();
  }

  // Points without speed or course take them from the step towards them (the first point from
  // the step after it).
  void deriveMotion() {
    auto& points = track_.points;
    for (std::size_t i = 0; i < points.size() && points.size() > 1; ++i) {
      const Location& from = points[i == 0 ? 0 : i - 1];
      const Location& to = points[i == 0 ? 1 : i];
      const double seconds = to.timestamp - from.timestamp;
      if (!points[i].hasSpeed() && seconds > 0) points[i].speed = from.distanceFrom(to) / seconds;
      if (!points[i].hasCourse() && from.distanceFrom(to) > 0) {
        points[i].course = bearingDegrees(from.coordinate, to.coordinate);
      }
    }
  }

  void fail(const std::string& message, XML_Size line = 0) {
    if (!error_.empty()) return;
    if (line == 0) line = XML_GetCurrentLineNumber(parser_);
    error_ = source_ + ":" + std::to_string(line) + ": " + message;
    XML_StopParser(parser_, XML_FALSE);
  }

  static constexpr double kDefaultAccuracy = 5;

  struct Point {
    Location fix;
    std::optional<double> time;
    XML_Size line = 0;
  };

  std::string source_;
  XML_Parser parser_ = nullptr;
  GpxTrack track_;
  std::optional<Point> point_;
  std::string text_;
  std::string error_;
  bool sawGpx_ = false;
};

}  // namespace

GpxTrack GpxTrack::parse(std::string_view text, const std::string& sourceName) {
  return GpxReader(sourceName).read(text);
}

GpxTrack GpxTrack::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw GpxError(file.string() + ": cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.string());
}

void GpxReplaySource::start(Handler handler) {
  stop();
  handler_ = std::move(handler);
  startTime_ = foundation::MainQueue::main().now();
  schedule(0, 0);
}

void GpxReplaySource::stop() {
  if (pending_ != 0) foundation::MainQueue::main().cancel(pending_);
  pending_ = 0;
}

void GpxReplaySource::schedule(std::size_t index, double delay) {
  pending_ = foundation::MainQueue::main().asyncAfter(delay, [this, index] {
    pending_ = 0;
    const auto& points = track_.points;
    Location fix = points[index];
    fix.timestamp = startTime_ + (fix.timestamp - points.front().timestamp);
    if (index + 1 < points.size()) {
      const double due = startTime_ + (points[index + 1].timestamp - points.front().timestamp);
      schedule(index + 1, due - foundation::MainQueue::main().now());
    }
    const Handler handler = handler_;  // the handler may stop or release this source
    handler(fix);
  });
}

}  // namespace location
