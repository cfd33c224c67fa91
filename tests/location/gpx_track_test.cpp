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
      {"<gpx><trk><trkseg>\n<trkpt lat=\"43.7\" lon=\"7.4\">\n</trkpt></trkseg></trk></gpx>",
       "bad.gpx:2: track point without a time"},
      {"<gpx><trk><trkseg>\n<trkpt lat=\"43.7\" "
       "lon=\"7.4\"><time>yesterday</time></trkpt></trkseg></trk></gpx>",
       "bad.gpx:2: unreadable time \"yesterday\""},
      {"<gpx><trk><trkseg>\n<trkpt lat=\"43.7\" lon=\"7.4\"><time>2024-05-01T10:00:10Z</time></trkpt>\n"
       "<trkpt lat=\"43.7\" lon=\"7.4\"><time>2024-05-01T10:00:00Z</time></trkpt></trkseg></trk></gpx>",
       "bad.gpx:3: track point earlier than the one before it"},
      {"<gpx><trk><trkseg></trkseg></trk></gpx>", "bad.gpx: the track has no points"},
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
  queue.runUntilIdle();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_DOUBLE_EQ(received[0].timestamp, 100);
  queue.advance(9.9);
  EXPECT_EQ(received.size(), 1u);
  queue.advance(0.1);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_DOUBLE_EQ(received[1].timestamp, 110);
  EXPECT_TRUE(source.isRunning());
  queue.advance(2.5);
  ASSERT_EQ(received.size(), 3u);
  EXPECT_DOUBLE_EQ(received[2].timestamp, 112.5);
  EXPECT_FALSE(source.isRunning());
}

TEST_F(GpxReplay, StopEndsDeliveryAndStartBeginsAgain) {
  auto& queue = foundation::MainQueue::main();
  location::GpxReplaySource source(GpxTrack::parse(kTrack, "port.gpx"));
  int count = 0;
  source.start([&](const Location&) { ++count; });
  queue.advance(10);
  EXPECT_EQ(count, 2);
  source.stop();
  queue.advance(60);
  EXPECT_EQ(count, 2);
  source.start([&](const Location&) { ++count; });
  queue.advance(60);
  EXPECT_EQ(count, 5);
}

TEST_F(GpxReplay, FixedSourceDeliversOneStampedFix) {
  auto& queue = foundation::MainQueue::main();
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
