// A road graph table that does not hold together is found while its prepared file is opened, on
// the bytes read for the checksums: wherever the bad item lies, the edges of the blocks the file
// is read in included, the file is refused before anything uses it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kits/geo/prepared_file.h"
#include "kits/navigation/road_graph.h"

namespace {

namespace fs = std::filesystem;

constexpr geo::SourceIdentity kSource{1, 2, 3};
constexpr std::uint32_t kGraphSection = geo::sectionTag("ROAD");
// The checksums are taken in blocks of this size.
constexpr std::size_t kBlock = std::size_t{1} << 20;

// A grid of 120 × 120 junctions: its arcs take more than one block. Rows are named, and every
// tenth is marked with lanes.
std::shared_ptr<const nav::RoadGraph> gridGraph() {
  constexpr int kSide = 120;
  nav::RoadGraphBuilder builder;
  std::vector<std::uint32_t> nodes;
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) nodes.push_back(builder.addNode({43.0 + r * 0.001, 7.0 + c * 0.001}));
  for (int line = 0; line < kSide; ++line) {
    std::vector<std::uint32_t> row, column;
    for (int k = 0; k < kSide; ++k) {
      row.push_back(nodes[line * kSide + k]);
      column.push_back(nodes[k * kSide + line]);
    }
    nav::RoadAttributes named;
    named.name = "Row " + std::to_string(line);
    if (line % 10 == 0)
      named.lanesForward = {{geo::LaneTurn::left}, {geo::LaneTurn::through, geo::LaneTurn::right}};
    builder.addRoad(row, named);
    builder.addRoad(column, {});
  }
  return builder.build();
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PreparedGraphCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    path = fs::temp_directory_path() / ("graph-check-" + std::to_string(::getpid()) + ".vregion");
    graph = gridGraph();
    {
      geo::PreparedFileWriter file(path, kSource);
      graph->writePrepared(file, nullptr);
      ASSERT_EQ(file.commit(), "");
    }
    // The graph section's bytes, found through the file's table (its offset after the magic,
    // the version, the section count and the file size; 32 bytes an entry).
    const std::string bytes = readAll(path);
    std::uint64_t tableOffset = 0;
    std::memcpy(&tableOffset, bytes.data() + 24, sizeof tableOffset);
    std::uint32_t tag = 0;
    std::uint64_t offset = 0, size = 0;
    std::memcpy(&tag, bytes.data() + tableOffset, sizeof tag);
    std::memcpy(&offset, bytes.data() + tableOffset + 8, sizeof offset);
    std::memcpy(&size, bytes.data() + tableOffset + 16, sizeof size);
    ASSERT_EQ(tag, kGraphSection);
    section = bytes.substr(offset, size);
    // Where the arrays lie in it: each is a count, then its items (aligned to 8).
    const auto arrayAfter = [&](std::size_t at, std::size_t itemSize) {
      std::uint64_t count = 0;
      std::memcpy(&count, section.data() + at, sizeof count);
      return std::pair<std::size_t, std::size_t>(at + 8, (at + 8 + count * itemSize + 7) / 8 * 8);
    };
    const auto [coordinates, afterCoordinates] = arrayAfter(0, sizeof(location::Coordinate));
    std::tie(arcs, std::ignore) = arrayAfter(afterCoordinates, sizeof(nav::Arc));
    const std::size_t afterArcs = arrayAfter(afterCoordinates, sizeof(nav::Arc)).second;
    const auto afterOut = arrayAfter(afterArcs, 4).second;
    std::tie(inOffsets, std::ignore) = arrayAfter(afterOut, 4);
    const auto afterIn = arrayAfter(afterOut, 4).second;
    std::size_t afterOutList = 0;
    std::tie(outList, afterOutList) = arrayAfter(afterIn, 4);
    // Then the in list, the shape points, the names' text and their offsets, four tables by
    // junction or arc, the arcs' lane sets, the sets' and lanes' offsets and the turns.
    std::size_t next = arrayAfter(afterOutList, 4).second;
    next = arrayAfter(next, sizeof(location::Coordinate)).second;
    next = arrayAfter(next, 1).second;
    std::tie(nameStarts, next) = arrayAfter(next, 4);
    for (std::size_t itemSize : {1, 1, 4, 4, 4, 4, 4}) next = arrayAfter(next, itemSize).second;
    std::tie(laneStarts, next) = arrayAfter(next, 4);
    std::tie(laneTurns, std::ignore) = arrayAfter(next, 1);
    ASSERT_GT(graph->arcCount() * sizeof(nav::Arc), kBlock) << "the arcs cross a block's edge";
  }
  void TearDown() override { fs::remove(path); }

  // The file again with the graph section's bytes `bytes`, sealed with valid checksums.
  geo::PreparedFile::OpenResult openWith(const std::string& bytes) {
    {
      geo::SectionWriter out;
      for (char c : bytes) out.value(c);
      geo::PreparedFileWriter file(path, kSource);
      file.add(kGraphSection, out);
      EXPECT_EQ(file.commit(), "");
    }
    return geo::PreparedFile::open(path, kSource);
  }

  fs::path path;
  std::shared_ptr<const nav::RoadGraph> graph;
  std::string section;
  // Where their items start in the section.
  std::size_t arcs = 0, inOffsets = 0, outList = 0, nameStarts = 0, laneStarts = 0, laneTurns = 0;
};

TEST_F(PreparedGraphCheckTest, AWholeGraphIsCheckedWhenOpenedAndReadInPlace) {
  const auto opened = openWith(section);
  ASSERT_TRUE(opened.file) << opened.problem;
  EXPECT_TRUE(opened.file->checkedWhenOpened(kGraphSection));
  const auto read = nav::RoadGraph::readPrepared(opened.file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->arcCount(), graph->arcCount());
  EXPECT_EQ(read->arc(graph->arcCount() - 1).to, graph->arc(graph->arcCount() - 1).to);
  std::size_t marked = 0;
  for (nav::ArcId arc = 0; arc < graph->arcCount(); ++arc) {
    ASSERT_EQ(read->roadName(arc), graph->roadName(arc));
    ASSERT_EQ(read->turnLanes(arc), graph->turnLanes(arc));
    marked += !graph->turnLanes(arc).empty();
  }
  EXPECT_GT(marked, 0u);
}

TEST_F(PreparedGraphCheckTest, ABadItemAnywhereRefusesTheFile) {
  const std::uint32_t nodeCount = static_cast<std::uint32_t>(graph->nodeCount());
  const std::uint32_t arcCount = static_cast<std::uint32_t>(graph->arcCount());
  // The arc whose bytes cross the edge of the first block (blocks start with the section).
  const std::size_t acrossEdge = (kBlock - arcs) / sizeof(nav::Arc);
  ASSERT_GT(arcs + (acrossEdge + 1) * sizeof(nav::Arc), kBlock);
  const auto arcField = [&](std::size_t arc, std::size_t field) {
    return arcs + arc * sizeof(nav::Arc) + field;
  };
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"first arc to no junction", arcField(0, offsetof(nav::Arc, to)), nodeCount},
      {"arc across a block's edge twinned with no arc", arcField(acrossEdge, offsetof(nav::Arc, twin)),
       arcCount},
      {"arc just after the edge from no junction", arcField(acrossEdge + 1, offsetof(nav::Arc, from)),
       nodeCount},
      {"last arc named by no name", arcField(arcCount - 1, offsetof(nav::Arc, name)), 1000},
      {"last arc's shape past the points", arcField(arcCount - 1, offsetof(nav::Arc, shapeCount)), 5},
      {"out list naming no arc", outList + 4 * (arcCount / 2), arcCount},
      {"in offsets falling", inOffsets + 4 * (nodeCount / 2), arcCount},
      {"a name's offsets past the next name's", nameStarts + 4 * 60, 100000},
      {"a lane's offsets past the next lane's", laneStarts + 4 * 3, 1000},
      {"a lane turn of no kind", laneTurns + 4, 0x63636363},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = section;
    std::memcpy(bytes.data() + c.at, &c.value, sizeof c.value);
    const auto opened = openWith(bytes);
    EXPECT_FALSE(opened.file);
    EXPECT_NE(opened.problem.find("hold together"), std::string::npos) << opened.problem;
  }
}

}  // namespace
