// Checking every item of an array, shared out over threads for large ones: a single bad item is
// found wherever it lies, in an owned array and in one mapped from a prepared file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <numeric>

#include "kits/geo/prepared_file.h"

namespace {

// Large enough to be shared out over several threads.
constexpr std::size_t kItems = std::size_t{6} << 20;

TEST(CheckInPlaceTest, ABadItemIsFoundWhereverItLies) {
  std::vector<std::uint32_t> items(kItems);
  std::iota(items.begin(), items.end(), 0u);
  const auto small = [](std::uint32_t v) { return v < kItems; };
  EXPECT_TRUE(geo::allInPlace(geo::Array<std::uint32_t>(items), small));
  for (std::size_t at : {std::size_t{0}, kItems / 3, kItems / 2 + 1, kItems - 1}) {
    SCOPED_TRACE(at);
    auto spoilt = items;
    spoilt[at] = kItems;
    EXPECT_FALSE(geo::allInPlace(geo::Array<std::uint32_t>(std::move(spoilt)), small));
  }
  EXPECT_TRUE(geo::allInPlace(geo::Array<std::uint32_t>(), [](std::uint32_t) { return false; }));
}

TEST(CheckInPlaceTest, AMappedArrayIsCheckedWholeAndStaysReadable) {
  const auto path = std::filesystem::temp_directory_path() / ("in-place-" + std::to_string(::getpid()));
  const geo::SourceIdentity source{1, 2, 3};
  std::vector<std::uint32_t> items(kItems);
  std::iota(items.begin(), items.end(), 0u);
  items[kItems - 2] = kItems + 5;  // found only by a check that reaches it
  {
    geo::SectionWriter out;
    out.array(items);
    geo::PreparedFileWriter file(path, source);
    file.add(geo::sectionTag("TEST"), out);
    ASSERT_EQ(file.commit(), "");
  }
  const auto opened = geo::PreparedFile::open(path, source);
  std::filesystem::remove(path);
  ASSERT_TRUE(opened.file) << opened.problem;
  const auto mapped = opened.file->section(geo::sectionTag("TEST"))->array<std::uint32_t>();
  ASSERT_TRUE(mapped.isMapped());
  EXPECT_FALSE(geo::allInPlace(mapped, [](std::uint32_t v) { return v < kItems; }));
  EXPECT_TRUE(geo::allInPlace(mapped, [](std::uint32_t v) { return v != kItems + 1; }));
  // Pages let go come back from the file when read again.
  EXPECT_EQ(mapped[kItems - 1], kItems - 1);
  EXPECT_EQ(mapped[kItems - 2], kItems + 5);
  EXPECT_EQ(mapped[12345], 12345u);
}

}  // namespace
