// The region's tables are used where they lie in a prepared file, so every slice and index in
// them is checked when the file is opened: a file whose checksums are right but whose tables do
// not hold together (a crafted one, or a writer and reader that disagree) is refused before any
// kit reads it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "kits/geo/osm/extract_reader.h"
#include "kits/geo/prepared_file.h"
#include "kits/geo/region.h"
#include "kits/geo/region_tables.h"

namespace {

namespace fs = std::filesystem;

constexpr geo::SourceIdentity kSource{1, 2, 3};
constexpr std::uint32_t kRegionSection = geo::sectionTag("REGN");

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PreparedRegionCheckTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto loaded = geo::readExtract(std::string(VENDROSK_SOURCE_DIR) + "/data/regions/monaco.osm.pbf");
    ASSERT_TRUE(loaded) << loaded.error;
    region_ = loaded.region;
    const fs::path path =
        fs::temp_directory_path() / ("region-check-" + std::to_string(::getpid()) + ".vregion");
    {
      geo::PreparedFileWriter file(path, kSource);
      region_->writePrepared(file);
      ASSERT_EQ(file.commit(), "");
    }
    // The region section's bytes, found through the file's table (its offset after the magic,
    // the version, the section count and the file size; 32 bytes an entry).
    const std::string bytes = readAll(path);
    fs::remove(path);
    std::uint64_t tableOffset = 0, offset = 0, size = 0;
    std::memcpy(&tableOffset, bytes.data() + 24, sizeof tableOffset);
    std::memcpy(&offset, bytes.data() + tableOffset + 8, sizeof offset);
    std::memcpy(&size, bytes.data() + tableOffset + 16, sizeof size);
    // Words, so that the section lies aligned as in a file while it is read for its layout.
    words_.resize((size + 7) / 8);
    std::memcpy(words_.data(), bytes.data() + offset, size);
    section_ = {reinterpret_cast<const std::byte*>(words_.data()), static_cast<std::size_t>(size)};
    geo::SectionReader in(section_, nullptr);
    std::vector<geo::ItemCheck> checks;
    in.array<geo::Node>();
    in.value<geo::WorldBox>();
    in.string();
    for (int grid = 0; grid < 3; ++grid) geo::SpatialGrid::read(in, checks);
    tables_ = std::make_unique<geo::RegionTables>(
        geo::RegionTables::read(in, region_->nodes().size(), region_->roads().size(), region_->areas().size(),
                                region_->places().size(), checks));
  }
  static void TearDownTestSuite() {
    tables_.reset();
    region_.reset();
  }

  void SetUp() override {
    path_ = fs::temp_directory_path() / ("region-check-" + std::to_string(::getpid()) + "-case.vregion");
  }
  void TearDown() override { fs::remove(path_); }

  // Where field `field` of item `index` of `table` lies in the section.
  template <typename T>
  static std::size_t at(const geo::Array<T>& table, std::size_t index, std::size_t field = 0) {
    return static_cast<std::size_t>(reinterpret_cast<const std::byte*>(table.data() + index) -
                                    section_.data()) +
           field;
  }

  // The file holding the region section with `value` written at `offset`, sealed with valid
  // checksums, opened.
  template <typename Value>
  geo::PreparedFile::OpenResult openWith(std::size_t offset, Value value) {
    std::vector<std::byte> bytes(section_.begin(), section_.end());
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    {
      geo::SectionWriter out;
      for (std::byte b : bytes) out.value(b);
      geo::PreparedFileWriter file(path_, kSource);
      file.add(kRegionSection, out);
      EXPECT_EQ(file.commit(), "");
    }
    return geo::PreparedFile::open(path_, kSource);
  }

  static std::shared_ptr<const geo::Region> region_;
  static std::vector<std::uint64_t> words_;
  static std::span<const std::byte> section_;
  static std::unique_ptr<geo::RegionTables> tables_;
  fs::path path_;
};

std::shared_ptr<const geo::Region> PreparedRegionCheckTest::region_;
std::vector<std::uint64_t> PreparedRegionCheckTest::words_;
std::span<const std::byte> PreparedRegionCheckTest::section_;
std::unique_ptr<geo::RegionTables> PreparedRegionCheckTest::tables_;

TEST_F(PreparedRegionCheckTest, AWholeRegionIsCheckedWhenOpenedAndReadInPlace) {
  const auto opened = openWith(0, std::uint8_t(section_[0]));
  ASSERT_TRUE(opened.file) << opened.problem;
  EXPECT_TRUE(opened.file->checkedWhenOpened(kRegionSection));
  const auto read = geo::Region::readPrepared(opened.file, "monaco.osm.pbf");
  ASSERT_EQ(read->roads().size(), region_->roads().size());
  const auto last = read->roads().back();
  EXPECT_EQ(last.name, region_->roads().back().name);
  EXPECT_TRUE(std::ranges::equal(last.nodes, region_->roads().back().nodes));
  // In place: strings and lists lie in the file's mapping (in the region section, which begins
  // with the nodes), not in copies.
  const auto* begin = reinterpret_cast<const std::byte*>(read->nodes().data());
  const auto inSection = [&](const void* p) {
    return std::less_equal<>()(begin, p) && std::less<>()(p, begin + section_.size());
  };
  EXPECT_TRUE(inSection(last.name.data()));
  EXPECT_TRUE(inSection(last.nodes.data()));
  EXPECT_TRUE(inSection(read->areas().back().polygons.front().outer.data()));
  EXPECT_TRUE(inSection(read->places().front().tags.front().first.data()));
  EXPECT_TRUE(inSection(read->turnRestrictions().front().viaRoads.data()));
}

TEST_F(PreparedRegionCheckTest, ABadSliceIndexOrClassAnywhereRefusesTheFile) {
  const geo::RegionTables& t = *tables_;
  ASSERT_FALSE(t.restrictions.empty());
  ASSERT_FALSE(t.tags.empty());
  const auto nodeCount = static_cast<std::uint32_t>(region_->nodes().size());
  const auto roadCount = static_cast<std::uint32_t>(t.roads.size());
  const std::size_t lastRoad = t.roads.size() - 1, lastArea = t.areas.size() - 1,
                    midPlace = t.places.size() / 2;
  constexpr std::size_t kCount = offsetof(geo::Slice, count);
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    bool oneByte = false;
  };
  const Case cases[] = {
      {"first road's name past the text", at(t.roads, 0, offsetof(geo::RoadRecord, name) + kCount), ~0u},
      {"last road through one node", at(t.roads, lastRoad, offsetof(geo::RoadRecord, nodes) + kCount), 1},
      {"a road of no class", at(t.roads, lastRoad / 2, offsetof(geo::RoadRecord, roadClass)), 200, true},
      {"a road flag neither set nor clear", at(t.roads, 1, offsetof(geo::RoadRecord, isLink)), 2, true},
      {"a road's lanes past their table", at(t.roads, 2, offsetof(geo::RoadRecord, lanesBackward)),
       static_cast<std::uint32_t>(t.lanes.size() + 1)},
      {"a way node past the nodes", at(t.wayNodes, t.wayNodes.size() / 2), nodeCount},
      {"an area's polygons past their table",
       at(t.areas, lastArea, offsetof(geo::AreaRecord, polygons) + kCount),
       static_cast<std::uint32_t>(t.polygons.size() + 1)},
      {"a polygon without its outer ring", at(t.polygons, 0, kCount), 0},
      {"a ring past the points", at(t.rings, t.rings.size() - 1),
       static_cast<std::uint32_t>(t.points.size() + 1)},
      {"a place's tags past their table", at(t.places, midPlace, offsetof(geo::PlaceRecord, tags)),
       static_cast<std::uint32_t>(t.tags.size() + 1)},
      {"a place of no kind", at(t.places, midPlace, offsetof(geo::PlaceRecord, kind)), 7, true},
      {"a tag's value past the text", at(t.tags, t.tags.size() - 1, offsetof(geo::TagRecord, value)),
       static_cast<std::uint32_t>(t.text.size() + 1)},
      {"a restriction from no road", at(t.restrictions, 0, offsetof(geo::RestrictionRecord, from)),
       roadCount},
      {"a restriction through no node", at(t.restrictions, 0, offsetof(geo::RestrictionRecord, viaNode)),
       nodeCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto opened =
        c.oneByte ? openWith(c.at, static_cast<std::uint8_t>(c.value)) : openWith(c.at, c.value);
    EXPECT_FALSE(opened.file);
    EXPECT_EQ(opened.problem, "damaged: its tables do not hold together");
  }
}

}  // namespace
