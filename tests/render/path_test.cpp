/*
 * Checks that ui::Path records each element, with its verb and values, in order through chaining,
 * append and clear, and checks how bounds are computed from those elements. The elements helper
 * walks a path with forEach and uses Path::valueCount to know how many doubles each verb carries.
 */
#include "platform/render/path.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Verb = ui::Path::Verb;

// Every element with its values, in order.
std::vector<std::pair<Verb, std::vector<double>>> elements(const ui::Path& path) {
  std::vector<std::pair<Verb, std::vector<double>>> out;
  // valueCount says how many doubles v points at for this verb; close carries none.
  path.forEach([&](Verb verb, const double* v) {
    out.emplace_back(verb, std::vector<double>(v, v + ui::Path::valueCount(verb)));
  });
  return out;
}

TEST(Path, ElementsOfEveryKindKeepTheirValuesThroughAppendAndClear) {
  ui::Path first;
  first.moveTo({1, 2}).curveTo({3, 4}, {5, 6}, {7, 8}).close();
  ui::Path second;
  second.arc({10, 10}, 5, 0, 1).lineTo({-4, 30});
  first.append(second);
  const std::vector<std::pair<Verb, std::vector<double>>> expected = {{Verb::move, {1, 2}},
                                                                      {Verb::curve, {3, 4, 5, 6, 7, 8}},
                                                                      {Verb::close, {}},
                                                                      {Verb::arc, {10, 10, 5, 0, 1}},
                                                                      {Verb::line, {-4, 30}}};
  EXPECT_EQ(elements(first), expected);
  // Arcs count with their whole circle, curves with their control points.
  EXPECT_EQ(first.bounds(), ui::Rect::make(-4, 2, 19, 28));

  first.clear();
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(first.bounds(), ui::Rect{});
  // A line with no move before it is kept as it stands.
  first.lineTo({2, 3});
  EXPECT_EQ(elements(first), (std::vector<std::pair<Verb, std::vector<double>>>{{Verb::line, {2, 3}}}));
}

TEST(Path, CircleIsOneOpenArcAllTheWayRound) {
  const ui::Path circle = ui::Path::circle({5, 6}, 2);
  ASSERT_EQ(elements(circle).size(), 1u);
  EXPECT_EQ(elements(circle)[0].first, Verb::arc);
  // Centre (5, 6) and radius 2 give 3...7 by 4...8.
  EXPECT_EQ(circle.bounds(), ui::Rect::make(3, 4, 4, 4));
}

}  // namespace
