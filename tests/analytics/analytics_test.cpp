/*
 * Tests of the analytics logger, whose events go to every sink installed on it. The fixture's
 * ScopedRecorder captures events, and a home folder override decides where the file sink that
 * configure installs writes. The main queue runs on a virtual clock and a scoped date base pins
 * the time, so timestamps are exact: advancing the queue by 1.5 seconds moves the next event's
 * time from 800000000 to 800000001.5. The tests cover parameter kinds, configure counting, the
 * JSON lines format, logging of write failures, and how a nested recorder isolates the logger and
 * then restores it.
 */
#include "kits/analytics/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/foundation/date.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/temporary_folder.h"

namespace analytics {
namespace {

// Parses each line as its own JSON document, so a malformed line throws and fails the test; a
// missing file gives no lines.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Members are constructed in declaration order, so the date base and the home override are in
// place before the recorder starts and are destroyed after it.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::MainQueue::main().useVirtualClock(); }
  // Drops any pending main-queue tasks so none run in the next test.
  void TearDown() override { foundation::MainQueue::main().clear(); }
  foundation::ScopedDateBase base{foundation::Date{800000000}};
  foundation::TemporaryFolder home;
  foundation::paths::ScopedOverrides paths{{.home = home.path()}};
  ScopedRecorder recorder;
};

// An event logged with no parameters keeps nullopt, which differs from an empty Parameters map;
// both are stamped 800000000 because the queue has not advanced yet.
TEST_F(AnalyticsTest, RecordsEventsInOrderKeepingNoParametersApartFromAnEmptyMap) {
  Analytics::logEvent("quest_deleted");
  Analytics::logEvent("search_opened", Parameters{});
  foundation::MainQueue::main().advance(1.5);
  Analytics::logEvent("quest_saved", Parameters{{"duplicate", true}, {"theme", "Western"}});
  Analytics::logEvent(
      "route_requested",
      Parameters{{"destination_lat", 43.7384}, {"destination_lng", 7.4246}, {"map_style", "u"}});
  Analytics::logEvent("quest_list_opened", Parameters{{"count", 3}});

  const auto events = recorder.events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0], (Event{"quest_deleted", std::nullopt, 800000000}));
  EXPECT_EQ(events[1], (Event{"search_opened", Parameters{}, 800000000}));
  // 800000000 plus the 1.5 seconds advanced above.
  EXPECT_EQ(events[2].time, 800000001.5);
  // Literals keep their kinds: text stays text, integers stay integers.
  EXPECT_EQ(events[2].parameters->at("duplicate"), ParameterValue(true));
  EXPECT_EQ(events[2].parameters->at("theme"), ParameterValue(std::string("Western")));
  EXPECT_EQ(events[3].parameters->at("destination_lat"), ParameterValue(43.7384));
  // The literal 3 is held as std::int64_t, not widened to double.
  EXPECT_EQ(events[4].parameters->at("count"), ParameterValue(std::int64_t{3}));
  EXPECT_EQ(recorder.names(), (std::vector<std::string>{"quest_deleted", "search_opened", "quest_saved",
                                                        "route_requested", "quest_list_opened"}));
}

// Every configure call counts, but the second one adds no second file sink: two events give
// exactly two lines in analytics.jsonl under the overridden home.
TEST_F(AnalyticsTest, ConfigureCountsEveryCallAndInstallsTheHomeFileOnce) {
  EXPECT_EQ(Analytics::configureCount(), 0);
  Analytics::configure();
  Analytics::configure();
  EXPECT_EQ(Analytics::configureCount(), 2);
  Analytics::logEvent("app_opened", Parameters{{"map_style", "mapbox://styles/morvena/x"}});
  Analytics::logEvent("share_screenshot_tapped");

  const auto lines = readLines(home / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);  // one file sink, not two
  EXPECT_EQ(lines[0], (nlohmann::json{{"event", "app_opened"},
                                      {"params", {{"map_style", "mapbox://styles/morvena/x"}}},
                                      {"time", 800000000.0}}));
  // An event without parameters writes no "params" key at all, while an empty map is written as an
  // empty object, as the next test checks.
  EXPECT_FALSE(lines[1].contains("params"));
  EXPECT_EQ(recorder.events().size(), 2u);
}

// The sink creates the missing "logs" folder on its first write. A path under an existing file
// makes every write fail, and only the first failure produces a log line.
TEST_F(AnalyticsTest, TheFileSinkAppendsTypedValuesAndLogsAFailureOnce) {
  foundation::TemporaryFolder folder;
  JsonLinesFile sink(folder / "logs" / "analytics.jsonl");
  sink.record({"onboarding_page_viewed", Parameters{{"page", 2}, {"ratio", 0.5}, {"ok", false}}, 1.25});
  sink.record({"search_opened", Parameters{}, 2});
  const auto lines = readLines(sink.file());
  ASSERT_EQ(lines.size(), 2u);
  // The integer 2 stays a JSON integer instead of becoming 2.0.
  EXPECT_TRUE(lines[0]["params"]["page"].is_number_integer());
  EXPECT_EQ(lines[0]["params"]["ratio"], 0.5);
  EXPECT_EQ(lines[0]["params"]["ok"], false);
  EXPECT_EQ(lines[1]["params"], nlohmann::json::object());

  JsonLinesFile broken(folder / "logs" / "analytics.jsonl" / "inside-a-file");
  foundation::LogCapture logs;
  broken.record({"a", std::nullopt, 0});
  broken.record({"b", std::nullopt, 0});
  EXPECT_EQ(logs.standardOutput().size(), 1u);
}

// Inside the inner recorder, configureCount reads 0 and events reach only that recorder, not the
// outer one or the extra sink. Leaving the scope brings back a count of 1 and the outer sinks.
// After removeSink, the extra sink receives nothing.
TEST_F(AnalyticsTest, AScopedRecorderIsolatesAndRestoresTheLogger) {
  auto extra = std::make_shared<Recorder>();
  Analytics::addSink(extra);
  Analytics::configure();
  {
    ScopedRecorder inner;
    EXPECT_EQ(Analytics::configureCount(), 0);
    Analytics::logEvent("inner");
    EXPECT_EQ(inner.names(), std::vector<std::string>{"inner"});
  }
  EXPECT_EQ(Analytics::configureCount(), 1);
  Analytics::removeSink(extra);
  Analytics::logEvent("outer");
  EXPECT_TRUE(extra->names().empty());
  EXPECT_EQ(recorder.names(), std::vector<std::string>{"outer"});
}

}  // namespace
}  // namespace analytics
