/*
 * Checks that Date::now is built from a base date plus the main queue's clock, that Unix
 * conversions shift by one fixed offset, and that DateFormatter renders a pattern in a given or
 * current time zone. Tests that switch the shared main queue to a virtual clock call clear at the
 * end, so later tests start from an empty queue; the zone test puts the current zone back itself.
 */
#include "platform/foundation/date.h"

#include <gtest/gtest.h>

#include "platform/foundation/main_queue.h"

namespace foundation {
namespace {

TEST(DateTest, NowIsTheBasePlusTheMainQueueClock) {
  // With the virtual clock at 0 and a fixed base, now equals the base exactly; advancing 2.5
  // seconds then gives 700000002.5.
  MainQueue::main().useVirtualClock(0);
  ScopedDateBase base(Date{700000000});
  EXPECT_EQ(Date::now().secondsSinceReferenceDate, 700000000);
  MainQueue::main().advance(2.5);
  EXPECT_EQ(Date::now().secondsSinceReferenceDate, 700000002.5);
  MainQueue::main().clear();
}

TEST(DateTest, WithoutAFixedBaseNowIsCloseToTheWallClockAndMovesWithTheQueue) {
  MainQueue::main().useVirtualClock(100);
  const Date first = Date::now();
  // 2026-01-01 in reference seconds; the test machine's clock is later than that.
  EXPECT_GT(first.secondsSinceReferenceDate, 788918400.0);
  MainQueue::main().advance(60);
  // DOUBLE_EQ rather than EQ, because the wall-clock start is an arbitrary double and adding 60 to
  // it may round.
  EXPECT_DOUBLE_EQ(Date::now().secondsSinceReferenceDate, first.secondsSinceReferenceDate + 60);
  MainQueue::main().clear();
}

TEST(DateTest, ConvertsToAndFromUnixTime) {
  // Unix second 978307200 is reference second 0, so conversion adds or subtracts that constant:
  // reference 1.5 becomes 978307201.5.
  EXPECT_EQ(Date::fromUnixSeconds(978307200).secondsSinceReferenceDate, 0);
  EXPECT_EQ(Date{1.5}.unixSeconds(), 978307201.5);
}

TEST(DateFormatterTest, FormatsTheTimeStampPatternInTheGivenZone) {
  struct Case {
    double unix;
    int offset;
    const char* expected;
  };
  // Each case is a Unix time, a zone offset in seconds and the expected text; with an offset of
  // -13 hours, 12:34:56 UTC becomes 23:34:56 on the previous day.
  const Case cases[] = {
      {978307200, 0, "20010101-000000"},
      {1781440496.9, 0, "20260614-123456"},  // fractions are cut, not rounded
      {1781440496, 2 * 3600, "20260614-143456"},
      {1781440496, -13 * 3600, "20260613-233456"},  // the day before
      {1709208000, 0, "20240229-120000"},           // leap day
      {946684799, 0, "19991231-235959"},            // before the reference date
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        DateFormatter("yyyyMMdd-HHmmss", TimeZone::fixed(c.offset)).string(Date::fromUnixSeconds(c.unix)),
        c.expected);
  }
}

TEST(DateFormatterTest, UsesTheCurrentZoneWhichTestsCanSet) {
  const TimeZone original = TimeZone::current();
  TimeZone::setCurrent(TimeZone::fixed(5 * 3600 + 1800));
  // Unix 0 is midnight UTC, which reads 05:30 in a +5:30 zone; a DateFormatter built without a
  // zone uses the current one.
  EXPECT_EQ(DateFormatter("HH:mm").string(Date::fromUnixSeconds(0)), "05:30");
  TimeZone::setCurrent(original);
}

}  // namespace
}  // namespace foundation
