/*
 * Checks GPX parsing and replay. parse() turns GPX text into timed fixes: it derives speed and
 * course where the file lacks them, times untimed tracks at a constant speed, and throws a
 * GpxError naming the file and line when the text is unusable; load() does the same from a path.
 * GpxReplaySource then hands the fixes to a callback through the main queue at each point's time
 * offset, on a virtual clock that SetUp starts at 100 and TearDown clears. FixedLocationSource
 * hands over a single fix.
 */
#include "platform/location/gpx_track.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/foundation/main_queue.h"

namespace {

using location::GpxError;
using location::GpxTrack;
using location::Location;

// Three points: north by 0.0009 degrees in 10 s, then east. The last time carries a +02:00 zone,
// which puts it 12.5 s after the first, and its speed comes from the extensions.
const char* kTrack = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
  <trk><name>Port</name><trkseg>
    <trkpt lat="43.7350" lon="7.4200"><ele>12</ele><time>2024-05-01T10:00:00Z</time></trkpt>
    <trkpt lat="43.7359" lon="7.4200"><time>2024-05-01T10:00:10Z</time></trkpt>
    <trkpt lat="43.7359" lon="7.4210"><time>2024-05-01T12:00:12.5+02:00</time>
      <extensions><speed>3.5</speed></extensions></trkpt>
  </trkseg></trk>
</gpx>
)";

TEST(GpxTrack, ReadsPointsAndDerivesMissingSpeedAndCourse) {
  const GpxTrack track = GpxTrack::parse(kTrack, "port.gpx");
  ASSERT_EQ(track.points.size(), 3u);
  EXPECT_DOUBLE_EQ(track.points[0].coordinate.latitude, 43.735);
  EXPECT_DOUBLE_EQ(track.points[0].altitude, 12);
  EXPECT_TRUE(track.points[0].isValid());
  // 0.0009 degrees of latitude in 10 s is about 10 m/s, heading north.
  EXPECT_NEAR(track.points[1].speed, 10.0, 0.1);
  EXPECT_NEAR(track.points[1].course, 0.0, 0.01);
  // The first point has no step before it, so it borrows the speed of the step that follows.
  EXPECT_NEAR(track.points[0].speed, 10.0, 0.1);  // the first point takes the step after it
  // The third point carries its own speed; its course points east; its zone offset is applied.
  EXPECT_DOUBLE_EQ(track.points[2].speed, 3.5);
  EXPECT_NEAR(track.points[2].course, 90.0, 0.1);
  EXPECT_DOUBLE_EQ(track.points[2].timestamp - track.points[0].timestamp, 12.5);
}

TEST(GpxTrack, MalformedFilesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"<gpx>\n<trk><trkseg>\n<trkpt lat=\"43.7\" lon=\"7.4\"><time>2024-05-01T10:00:00Z</time>\n</trk>",
       "bad.gpx:4: "},
      {"<gpx><trk><trkseg>\n\n<trkpt lat=\"north\" lon=\"7.4\"/></trkseg></trk></gpx>",
       "bad.gpx:3: track point without a valid lat and lon"},
      {"<gpx><trk><trkseg>\n<trkpt lat=\"43.7\" "
       "lon=\"7.4\"><time>yesterday</time></trkpt></trkseg></trk></gpx>",
       "bad.gpx:2: unreadable time \"yesterday\""},
      {"<gpx><trk><trkseg>\n<trkpt lat=\"43.7\" lon=\"7.4\"><time>2024-05-01T10:00:10Z</time></trkpt>\n"
       "<trkpt lat=\"43.7\" lon=\"7.4\"><time>2024-05-01T10:00:00Z</time></trkpt></trkseg></trk></gpx>",
       "bad.gpx:3: track point earlier than the one before it"},
      {"<gpx><trk><trkseg></trkseg></trk></gpx>", "bad.gpx: the file has no track or route points"},
      {"<gpx><trk><trkseg>\n<trkpt lat=\"43.7\" lon=\"7.4\"><time>2024-05-01T10:00:00Z</time></trkpt>\n"
       "<trkpt lat=\"43.8\" lon=\"7.4\"></trkpt></trkseg></trk></gpx>",
       "bad.gpx:3: track point without a time (other points have one)"},
      {"<gpx><rte>\n<rtept lat=\"nan\" lon=\"7.4\"/></rte></gpx>",
       "bad.gpx:2: route point without a valid lat"},
      {"<gpx><trk><trkseg>\n<trkpt lat=\"43.7\" lon=\"7.4\"><ele>nan</ele></trkpt></trkseg></trk></gpx>",
       "bad.gpx:2: unreadable ele"},
      {"<kml><trkpt/></kml>", "bad.gpx:1: not a GPX document"},
  };
  for (const Case& c : cases) {
    try {
      GpxTrack::parse(c.text, "bad.gpx");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const GpxError& error) {
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
  }
}

// The same three points as a GPX 1.0 track, a GPX 1.1 track and a GPX 1.1 route, none timed.
std::string untimed(const char* version, const char* container, const char* point) {
  // version[2] is the minor digit, '0' for 1.0. container[1] is 'r' only for trk, so only tracks
  // get a trkseg around their points.
  const std::string ns = std::string("http://www.topografix.com/GPX/") + (version[2] == '0' ? "1/0" : "1/1");
  std::string text =
      std::string("<?xml version=\"1.0\"?>\n<gpx version=\"") + version + "\" xmlns=\"" + ns + "\">\n";
  text +=
      std::string("<") + container + "><name>Harbour</name>" + (container[1] == 'r' ? "<trkseg>" : "") + "\n";
  for (const char* lat : {"43.7350", "43.7359", "43.7368"})
    text += std::string("  <") + point + " lat=\"" + lat + "\" lon=\"7.4200\"><ele>3</ele></" + point + ">\n";
  text += std::string(container[1] == 'r' ? "</trkseg>" : "") + "</" + container + ">\n</gpx>\n";
  return text;
}

TEST(GpxTrack, UntimedTracksAndRoutesAreDrivenAtFiftyKilometresAnHour) {
  const std::string files[] = {untimed("1.0", "trk", "trkpt"), untimed("1.1", "trk", "trkpt"),
                               untimed("1.0", "rte", "rtept"), untimed("1.1", "rte", "rtept")};
  for (const std::string& text : files) {
    SCOPED_TRACE(text);
    const GpxTrack track = GpxTrack::parse(text, "drawn.gpx");
    ASSERT_EQ(track.points.size(), 3u);
    EXPECT_DOUBLE_EQ(track.points[0].timestamp, 0);
    for (std::size_t i = 1; i < 3; ++i) {
      const double metres = track.points[i - 1].distanceFrom(track.points[i]);
      // Untimed points are spaced at 13.9 m/s, about 50 km/h (50000 m / 3600 s). Each step lasts
      // its length divided by that speed, and the points step north, so their course is 0.
      EXPECT_NEAR(track.points[i].timestamp - track.points[i - 1].timestamp, metres / 13.9, 1e-9);
      EXPECT_NEAR(track.points[i].speed, 13.9, 1e-9);
      EXPECT_NEAR(track.points[i].course, 0.0, 0.01);
    }
  }
}

TEST(GpxTrack, ATrackIsPreferredToARouteInTheSameFile) {
  const char* text = R"(<gpx version="1.1" xmlns="http://www.topografix.com/GPX/1/1">
    <rte><rtept lat="10" lon="10"/><rtept lat="10.1" lon="10"/><rtept lat="10.2" lon="10"/></rte>
    <trk><trkseg><trkpt lat="43.7350" lon="7.42"><time>2024-05-01T10:00:00Z</time></trkpt>
                 <trkpt lat="43.7359" lon="7.42"><time>2024-05-01T10:00:10Z</time></trkpt></trkseg></trk>
  </gpx>)";
  // The route comes first in the file, yet the two track points are what is returned, 10 s apart.
  const GpxTrack track = GpxTrack::parse(text, "both.gpx");
  ASSERT_EQ(track.points.size(), 2u);
  EXPECT_DOUBLE_EQ(track.points[0].coordinate.latitude, 43.735);
  EXPECT_DOUBLE_EQ(track.points[1].timestamp - track.points[0].timestamp, 10);
}

TEST(GpxTrack, SubSecondStepsBackAreClampedLongerOnesAreRefused) {
  // A logger that writes some times to the millisecond and some to the tenth of a millisecond.
  const char* jitter = R"(<gpx><trk><trkseg>
    <trkpt lat="43.7350" lon="7.42"><time>2024-05-01T10:00:00.1234Z</time></trkpt>
    <trkpt lat="43.7351" lon="7.42"><time>2024-05-01T10:00:00.123Z</time></trkpt>
    <trkpt lat="43.7352" lon="7.42"><time>2024-05-01T10:00:01.123Z</time></trkpt>
  </trkseg></trk></gpx>)";
  const GpxTrack track = GpxTrack::parse(jitter, "jitter.gpx");
  ASSERT_EQ(track.points.size(), 3u);
  // The second time is 0.4 ms before the first. A sub-second step back is clamped to the earlier
  // time, so the third point comes 1.123 - 0.1234 = 0.9996 s after the first.
  EXPECT_EQ(track.points[1].timestamp, track.points[0].timestamp);
  EXPECT_NEAR(track.points[2].timestamp - track.points[0].timestamp, 0.9996, 1e-6);

  const char* backwards = R"(<gpx><trk><trkseg>
    <trkpt lat="43.7350" lon="7.42"><time>2024-05-01T10:00:05Z</time></trkpt>
    <trkpt lat="43.7351" lon="7.42"><time>2024-05-01T10:00:03.9Z</time></trkpt>
  </trkseg></trk></gpx>)";
  try {
    GpxTrack::parse(backwards, "back.gpx");
    ADD_FAILURE() << "accepted a track that goes back in time";
  } catch (const GpxError& error) {
    EXPECT_STREQ(error.what(), "back.gpx:3: track point earlier than the one before it");
  }
}

TEST(GpxTrack, MalformedAndNonFiniteTimesAreRefusedWithTheLine) {
  // Refused times include NaN and infinite seconds, seconds that overflow to infinity, month 13,
  // hour 24, a +25:00 zone, a dot without digits, trailing text, an unpadded month and day, and an
  // empty time.
  const char* times[] = {"2024-05-01T10:00:nan",      "2024-05-01T10:00:00nan",    "nan",
                         "2024-05-01T10:00:inf",      "2024-05-01T10:00:1e400Z",   "2024-13-01T10:00:00Z",
                         "2024-05-01T24:00:00Z",      "2024-05-01T10:00:00+25:00", "2024-05-01T10:00:00.Z",
                         "2024-05-01T10:00:00Z junk", "2024-5-1T10:00:00Z",        ""};
  for (const char* time : times) {
    SCOPED_TRACE(time);
    const std::string text = std::string("<gpx><trk><trkseg>\n<trkpt lat=\"43.7\" lon=\"7.4\">\n<time>") +
                             time + "</time></trkpt></trkseg></trk></gpx>";
    try {
      GpxTrack::parse(text, "odd.gpx");
      ADD_FAILURE() << "accepted";
    } catch (const GpxError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("odd.gpx:3: unreadable time", 0), 0u) << error.what();
    }
  }
  // Surrounding white space and a zone without a colon are fine.
  const GpxTrack track = GpxTrack::parse(
      "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"><time>\n  2024-05-01T12:00:00+0200\n</time></trkpt>"
      "</trkseg></trk></gpx>",
      "ok.gpx");
  // The accepted time with +0200 is 10:00 UTC, and the expected value is that instant in seconds
  // since the Unix epoch.
  EXPECT_DOUBLE_EQ(track.points[0].timestamp, 1714557600);
}

TEST(GpxTrack, LoadReportsTheFilePath) {
  const auto path = std::filesystem::temp_directory_path() / "vendrosk_broken_track.gpx";
  std::ofstream(path) << "<gpx>\n<trk>\n<trkseg>\n<trkpt lat=\"1\" lon=\"2\">\n<oops></trkpt>";
  try {
    GpxTrack::load(path);
    ADD_FAILURE() << "accepted a broken file";
  } catch (const GpxError& error) {
    EXPECT_EQ(std::string(error.what()).rfind(path.string() + ":5: ", 0), 0u) << error.what();
  }
  std::filesystem::remove(path);
  // Once the file is gone, loading it must still fail with a GpxError rather than another
  // exception type.
  EXPECT_THROW(GpxTrack::load(path), GpxError);
}

class GpxReplay : public ::testing::Test {
 protected:
  void SetUp() override { foundation::MainQueue::main().useVirtualClock(100); }
  void TearDown() override { foundation::MainQueue::main().clear(); }
};

TEST_F(GpxReplay, DeliversEachPointAtItsOffsetOnTheVirtualClock) {
  auto& queue = foundation::MainQueue::main();
  location::GpxReplaySource source(GpxTrack::parse(kTrack, "port.gpx"));
  std::vector<Location> received;
  source.start([&](const Location& fix) { received.push_back(fix); });
  EXPECT_TRUE(received.empty());  // never from inside start
  // The first fix arrives on the queue's first run, stamped with the virtual clock's 100 rather
  // than the time in the file.
  queue.runUntilIdle();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_DOUBLE_EQ(received[0].timestamp, 100);
  // The second point is 10 s after the first, so 9.9 s is not enough, and the next 0.1 s delivers
  // it at 110.
  queue.advance(9.9);
  EXPECT_EQ(received.size(), 1u);
  queue.advance(0.1);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_DOUBLE_EQ(received[1].timestamp, 110);
  EXPECT_TRUE(source.isRunning());
  queue.advance(2.5);
  ASSERT_EQ(received.size(), 3u);
  EXPECT_DOUBLE_EQ(received[2].timestamp, 112.5);
  // Once the last point is delivered, the source no longer reports itself running.
  EXPECT_FALSE(source.isRunning());
}

TEST_F(GpxReplay, StopEndsDeliveryAndStartBeginsAgain) {
  auto& queue = foundation::MainQueue::main();
  location::GpxReplaySource source(GpxTrack::parse(kTrack, "port.gpx"));
  int count = 0;
  source.start([&](const Location&) { ++count; });
  // advance(10) delivers the points at offsets 0 and 10. The third, at 12.5, is still pending when
  // stop() drops it.
  queue.advance(10);
  EXPECT_EQ(count, 2);
  source.stop();
  queue.advance(60);
  EXPECT_EQ(count, 2);
  // Starting again replays the whole track from its first point, so within 60 s the count goes
  // from 2 to 5.
  source.start([&](const Location&) { ++count; });
  queue.advance(60);
  EXPECT_EQ(count, 5);
}

TEST_F(GpxReplay, FixedSourceDeliversOneStampedFix) {
  auto& queue = foundation::MainQueue::main();
  // A fixed source delivers its fix once, stamped with the clock's 100, and nothing more over 30
  // s; the fix carries no speed or course.
  location::FixedLocationSource source(Location(43.7384, 7.4246));
  std::vector<Location> received;
  source.start([&](const Location& fix) { received.push_back(fix); });
  queue.advance(30);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_DOUBLE_EQ(received[0].timestamp, 100);
  EXPECT_FALSE(received[0].hasSpeed());
  EXPECT_FALSE(received[0].hasCourse());
}

}  // namespace
