/*
 * Supplies the current date and its text form. Date::now adds the main queue's clock reading to a
 * base. That base is a test's fixed date while a ScopedDateBase is alive, and otherwise the wall
 * clock minus the clock reading at the first call on that clock. DateFormatter turns a date plus
 * its zone's offset into a day number and seconds of the day before filling its pattern. All
 * shared state sits behind one mutex.
 */
#include "platform/foundation/date.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

#include "platform/foundation/main_queue.h"

namespace foundation {

namespace {
std::mutex dateMutex;
std::optional<Date> fixedBase;         // guarded by dateMutex
const Clock* measuredClock = nullptr;  // guarded by dateMutex
double measuredBase = 0;               // guarded by dateMutex
std::optional<TimeZone> currentZone;   // guarded by dateMutex

double wallClockSinceReferenceDate() {
  using namespace std::chrono;
  const double unix = duration<double>(system_clock::now().time_since_epoch()).count();
  return unix - Date::kUnixSecondsAtReferenceDate;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian; H. Hinnant's algorithm).
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  // Day 0 traces to doe 135080, yoe 369, doy 306 and mp 10, so month 1 and day 1, and after the
  // bump for months 1 and 2, year 1970.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
}

void appendPadded(std::string& out, std::int64_t value, int width) {
  // Width counts digits only: -5 at width 2 gives "-05".
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
  out += digits;
}
}  // namespace

Date Date::now() {
  const MainQueue& queue = MainQueue::main();
  const double clockNow = queue.now();
  std::lock_guard lock(dateMutex);
  if (fixedBase) return {fixedBase->secondsSinceReferenceDate + clockNow};
  // Tie the clock to the wall clock the first time it is read, and again whenever the queue
  // was moved to another clock.
  if (measuredClock != queue.clock().get()) {
    measuredClock = queue.clock().get();
    // Captured once per clock, so later readings advance only with the queue's clock, which a
    // virtual clock then controls.
    measuredBase = wallClockSinceReferenceDate() - clockNow;
  }
  return {measuredBase + clockNow};
}

ScopedDateBase::ScopedDateBase(Date base) {
  std::lock_guard lock(dateMutex);
  // Saving the outer base lets scopes nest: the destructor restores it rather than clearing it.
  previous_ = fixedBase;
  fixedBase = base;
}

ScopedDateBase::~ScopedDateBase() {
  std::lock_guard lock(dateMutex);
  fixedBase = previous_;
}

TimeZone TimeZone::current() {
  std::lock_guard lock(dateMutex);
  return currentZone.value_or(TimeZone::system());
}

void TimeZone::setCurrent(TimeZone zone) {
  std::lock_guard lock(dateMutex);
  currentZone = zone;
}

int TimeZone::secondsFromGMT(Date at) const {
  if (fixedOffset_) return *fixedOffset_;
  const auto t = static_cast<std::time_t>(std::floor(at.unixSeconds()));
  std::tm local{};
  // A time that localtime_r cannot convert is treated as GMT.
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

std::string DateFormatter::string(Date date) const {
  const double local = std::floor(date.unixSeconds()) + zone_.secondsFromGMT(date);
  const auto seconds = static_cast<std::int64_t>(local);
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Integer division rounds toward zero, so in a zero-offset zone one second before 1970 gives
  // days 0 and rest -1; this turns it into day -1 and 86399, that is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  std::int64_t year;
  unsigned month, day;
  civilFromDays(days, year, month, day);

  std::string out;
  for (std::size_t i = 0; i < pattern_.size();) {
    auto field = [&](std::string_view token) { return pattern_.compare(i, token.size(), token) == 0; };
    if (field("yyyy")) {
      appendPadded(out, year, 4);
      i += 4;
    } else if (field("MM")) {
      appendPadded(out, month, 2);
      i += 2;
    } else if (field("dd")) {
      appendPadded(out, day, 2);
      i += 2;
    } else if (field("HH")) {
      appendPadded(out, rest / 3600, 2);
      i += 2;
    } else if (field("mm")) {
      appendPadded(out, rest / 60 % 60, 2);
      i += 2;
    } else if (field("ss")) {
      appendPadded(out, rest % 60, 2);
      i += 2;
    } else {
      // A lone 'y' or 'M' matches no token and is copied as text; the pattern "yyyyMMdd-HHmmss"
      // gives "19691231-235959" for the second above.
      out += pattern_[i++];
    }
  }
  return out;
}

std::string utcWallClockStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace foundation
