/*
 * Checks that LogCapture records the standard-output and system-log sinks in separate lists. A
 * nested capture takes the lines logged while it lives, and lines logged from several threads at
 * once arrive whole.
 */
#include "platform/foundation/log.h"

#include <gtest/gtest.h>

#include <thread>

namespace foundation {
namespace {

TEST(LogTest, CapturesBothSinksSeparatelyAndNests) {
  LogCapture outer;
  log("User location not available.");
  systemLog("[CarPlay] didConnect called");
  {
    LogCapture inner;
    log("inner line");
    EXPECT_EQ(inner.standardOutput(), std::vector<std::string>{"inner line"});
  }
  log("Search error: offline");
  // "inner line" is absent here because the inner capture took it, and the system-log line went
  // only to systemLog.
  EXPECT_EQ(outer.standardOutput(),
            (std::vector<std::string>{"User location not available.", "Search error: offline"}));
  EXPECT_EQ(outer.systemLog(), std::vector<std::string>{"[CarPlay] didConnect called"});
  outer.clear();
  EXPECT_TRUE(outer.standardOutput().empty());
}

TEST(LogTest, LinesFromOtherThreadsArriveWhole) {
  LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) log("thread " + std::to_string(t));
    });
  for (auto& thread : threads) thread.join();
  const auto lines = capture.standardOutput();
  ASSERT_EQ(lines.size(), 400u);
  // 4 threads times 100 lines gives 400, and every line must start with "thread ", so none was
  // split or merged with another.
  for (const auto& line : lines) EXPECT_EQ(line.rfind("thread ", 0), 0u);
}

}  // namespace
}  // namespace foundation
