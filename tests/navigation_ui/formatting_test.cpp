/*
 * Checks by table the kit's display text for distances, durations and signed time differences,
 * streaming each input on failure so that a broken row names itself.
 */
#include "kits/navigation/ui/formatting.h"

#include <gtest/gtest.h>

namespace {

TEST(NavigationFormatting, DistancesDurationsAndDifferences) {
  // Under a kilometre, distances round to tens of metres (42 to 40 m, 347 to 350 m, 994 to 990 m);
  // 996 m already reads 1.0 km, 9960 m shows as whole kilometres, and a negative distance shows 0
  // m.
  const std::pair<double, std::string> distances[] = {
      {0, "0 m"},      {42, "40 m"},     {98, "100 m"},   {347, "350 m"},   {994, "990 m"},
      {996, "1.0 km"}, {4240, "4.2 km"}, {9960, "10 km"}, {12400, "12 km"}, {-5, "0 m"},
  };
  for (const auto& [metres, text] : distances) EXPECT_EQ(nav::formatDistance(metres), text) << metres;

  const std::pair<double, std::string> durations[] = {
      {12, "12 s"},  {59.4, "59 s"},      {61, "1 min"}, {12 * 60 + 20, "12 min"},
      {3600, "1 h"}, {3900, "1 h 5 min"},
  };
  for (const auto& [seconds, text] : durations) EXPECT_EQ(nav::formatDuration(seconds), text) << seconds;

  const std::pair<double, std::string> deltas[] = {
      {20, "same time"}, {-25, "same time"}, {185, "+3 min"}, {-130, "-2 min"}};
  for (const auto& [seconds, text] : deltas) EXPECT_EQ(nav::formatDurationDelta(seconds), text) << seconds;
  // A route as fast as the fastest is not called slower.
  const std::pair<double, std::string> captions[] = {{0, ""},        {20, ""},        {-25, ""},
                                                     {31, "slower"}, {185, "slower"}, {-130, "faster"}};
  for (const auto& [seconds, text] : captions)
    EXPECT_EQ(nav::formatDurationDeltaCaption(seconds), text) << seconds;
}

}  // namespace
