#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// A point in time as seconds (with fraction) since 2001-01-01 00:00:00 UTC.
struct Date {
  double secondsSinceReferenceDate = 0;

  static constexpr double kUnixSecondsAtReferenceDate = 978307200.0;

  // Now = an epoch base plus the main queue's clock, so a virtual clock makes it deterministic.
  // The base is the wall clock at the first reading on each clock unless a test fixed it.
  static Date now();
  static Date fromUnixSeconds(double seconds) { return {seconds - kUnixSecondsAtReferenceDate}; }
  double unixSeconds() const { return secondsSinceReferenceDate + kUnixSecondsAtReferenceDate; }

  friend auto operator<=>(const Date&, const Date&) = default;
};

// While alive, Date::now() is `base` plus the main queue clock's reading. Nests.
class ScopedDateBase {
 public:
  explicit ScopedDateBase(Date base);
  ~ScopedDateBase();
  ScopedDateBase(const ScopedDateBase&) = delete;
  ScopedDateBase& operator=(const ScopedDateBase&) = delete;

 private:
  std::optional<Date> previous_;
};

// A time zone: the system's local zone (with its daylight-saving rules) or a fixed offset.
class TimeZone {
 public:
  static TimeZone system() { return TimeZone(); }
  static TimeZone fixed(int secondsFromGMT) { return TimeZone(secondsFromGMT); }
  // The zone dates are shown in; the system zone unless set.
  static TimeZone current();
  static void setCurrent(TimeZone zone);

  int secondsFromGMT(Date at) const;
  friend bool operator==(const TimeZone&, const TimeZone&) = default;

 private:
  TimeZone() = default;
  explicit TimeZone(int offset) : fixedOffset_(offset) {}
  std::optional<int> fixedOffset_;
};

// Formats dates by a fixed pattern of the fields yyyy, MM, dd, HH, mm and ss; every other
// character is copied as is (POSIX locale digits, Gregorian calendar).
class DateFormatter {
 public:
  explicit DateFormatter(std::string pattern, TimeZone zone = TimeZone::current())
      : pattern_(std::move(pattern)), zone_(zone) {}
  std::string string(Date date) const;

 private:
  std::string pattern_;
  TimeZone zone_;
};

// The system's wall-clock time in UTC as "yyyyMMdd-HHmmss", for naming files: unlike Date::now()
// it never follows a test's or a reproducible run's date base, so names stay apart across runs.
std::string utcWallClockStamp();

}  // namespace foundation
