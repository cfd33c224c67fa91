// Regions opened through their prepared files: the same data as the source, damaged or stale
// prepared files made again, a crashing source reported, and several processes at once.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kits/geo/osm/extract_reader.h"
#include "kits/geo/prepared_file.h"
#include "kits/geo/region.h"

namespace {

namespace fs = std::filesystem;

const fs::path kMonaco = fs::path(VENDROSK_SOURCE_DIR) / "data/regions/monaco.osm.pbf";

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A copy of Monaco and a cache folder of the test's own, so that touching the source or the
// prepared file disturbs nothing else.
class PreparedRegionTest : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("prepared-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "cache");
    source = root / "monaco.osm.pbf";
    fs::copy_file(kMonaco, source);
  }
  void TearDown() override { fs::remove_all(root); }

  geo::RegionLoadResult open() { return geo::Region::open(source.string(), {root / "cache", {}}); }

  // The one prepared file in the cache (and nothing else: no temporary left behind).
  fs::path preparedFile() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(root / "cache")) files.push_back(entry.path());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }

  fs::path root, source;
};

// The fields a reader can see, compared one by one between two regions.
void expectSameRegion(const geo::Region& a, const geo::Region& b) {
  ASSERT_EQ(a.nodes().size(), b.nodes().size());
  for (std::size_t i = 0; i < a.nodes().size(); ++i) {
    ASSERT_EQ(a.nodes()[i].osmId, b.nodes()[i].osmId);
    ASSERT_EQ(a.nodes()[i].coordinate, b.nodes()[i].coordinate);
  }
  ASSERT_EQ(a.roads().size(), b.roads().size());
  for (std::size_t i = 0; i < a.roads().size(); ++i) {
    const auto &x = a.roads()[i], &y = b.roads()[i];
    ASSERT_EQ(x.osmId, y.osmId);
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.ref, y.ref);
    EXPECT_TRUE(std::ranges::equal(x.nodes, y.nodes));
    EXPECT_EQ(x.maxSpeedKmh, y.maxSpeedKmh);
    EXPECT_EQ(geo::toTurnLanes(x.turnLanesForward), geo::toTurnLanes(y.turnLanesForward));
    EXPECT_EQ(geo::toTurnLanes(x.turnLanesBackward), geo::toTurnLanes(y.turnLanesBackward));
    EXPECT_EQ(x.oneWay, y.oneWay);
    EXPECT_EQ(x.carAccess, y.carAccess);
    EXPECT_EQ(x.roadClass, y.roadClass);
    EXPECT_EQ(x.isLink, y.isLink);
    EXPECT_EQ(x.roundabout, y.roundabout);
    EXPECT_EQ(x.bounds.minX, y.bounds.minX);
    EXPECT_EQ(x.bounds.maxY, y.bounds.maxY);
  }
  ASSERT_EQ(a.areas().size(), b.areas().size());
  for (std::size_t i = 0; i < a.areas().size(); ++i) {
    const auto &x = a.areas()[i], &y = b.areas()[i];
    ASSERT_EQ(x.osmId, y.osmId);
    EXPECT_EQ(x.areaClass, y.areaClass);
    EXPECT_EQ(x.effectiveHeightMetres(), y.effectiveHeightMetres());
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.levels, y.levels);
    ASSERT_EQ(x.polygons.size(), y.polygons.size());
    for (std::size_t p = 0; p < x.polygons.size(); ++p) {
      EXPECT_TRUE(std::ranges::equal(x.polygons[p].outer, y.polygons[p].outer));
      ASSERT_EQ(x.polygons[p].inners.size(), y.polygons[p].inners.size());
      for (std::size_t r = 0; r < x.polygons[p].inners.size(); ++r)
        EXPECT_TRUE(std::ranges::equal(x.polygons[p].inners[r], y.polygons[p].inners[r]));
    }
  }
  ASSERT_EQ(a.places().size(), b.places().size());
  for (std::size_t i = 0; i < a.places().size(); ++i) {
    const geo::Place x = a.places()[i], y = b.places()[i];
    EXPECT_EQ(x.osmId, y.osmId);
    EXPECT_EQ(x.kind, y.kind);
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.categoryKey, y.categoryKey);
    EXPECT_EQ(x.categoryValue, y.categoryValue);
    EXPECT_EQ(x.coordinate, y.coordinate);
    EXPECT_EQ(x.world, y.world);
    EXPECT_TRUE(std::ranges::equal(x.tags, y.tags));
    EXPECT_EQ(x.address.houseNumber, y.address.houseNumber);
    EXPECT_EQ(x.address.street, y.address.street);
    EXPECT_EQ(x.address.postcode, y.address.postcode);
    EXPECT_EQ(x.address.city, y.address.city);
  }
  ASSERT_EQ(a.ferries().size(), b.ferries().size());
  for (std::size_t i = 0; i < a.ferries().size(); ++i) {
    const geo::Ferry x = a.ferries()[i], y = b.ferries()[i];
    EXPECT_EQ(x.osmId, y.osmId);
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.durationSeconds, y.durationSeconds);
    EXPECT_TRUE(std::ranges::equal(x.nodes, y.nodes));
  }
  ASSERT_EQ(a.turnRestrictions().size(), b.turnRestrictions().size());
  for (std::size_t i = 0; i < a.turnRestrictions().size(); ++i) {
    const geo::TurnRestriction x = a.turnRestrictions()[i], y = b.turnRestrictions()[i];
    EXPECT_EQ(x.osmId, y.osmId);
    EXPECT_EQ(x.kind, y.kind);
    EXPECT_EQ(x.from, y.from);
    EXPECT_EQ(x.to, y.to);
    EXPECT_EQ(x.viaNode, y.viaNode);
    EXPECT_TRUE(std::ranges::equal(x.viaRoads, y.viaRoads));
  }
  EXPECT_EQ(a.bounds().minX, b.bounds().minX);
  EXPECT_EQ(a.bounds().maxY, b.bounds().maxY);
  // The spatial grids answer the same.
  const geo::WorldBox centre =
      geo::WorldBox::around(geo::toWorld({43.735, 7.418}), geo::toWorld({43.740, 7.426}));
  EXPECT_EQ(a.roadsIn(centre), b.roadsIn(centre));
  EXPECT_EQ(a.areasIn(centre), b.areasIn(centre));
  EXPECT_EQ(a.placesIn(centre), b.placesIn(centre));
  EXPECT_FALSE(b.roadsIn(centre).empty());
}

TEST_F(PreparedRegionTest, FirstOpenPreparesAndLaterOpensMapTheSameData) {
  const auto fromSource = geo::readExtract(source.string());
  ASSERT_TRUE(fromSource) << fromSource.error;

  testing::internal::CaptureStderr();
  const auto first = open();
  ASSERT_TRUE(first) << first.error;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a missing prepared file is no news";
  const fs::path prepared = preparedFile();
  EXPECT_EQ(prepared.extension(), ".vregion");
  const auto written = fs::last_write_time(prepared);

  const auto second = open();
  ASSERT_TRUE(second) << second.error;
  EXPECT_EQ(fs::last_write_time(prepared), written) << "opened, not prepared again";
  ASSERT_TRUE(second.region->preparedFile());
  EXPECT_TRUE(second.region->nodes().isMapped()) << "nodes are used where they lie";
  EXPECT_EQ(second.region->path(), source.string());
  expectSameRegion(*fromSource.region, *second.region);
}

// Every kind of damage is noticed in one line naming the prepared file, and the region comes back
// whole from a fresh preparation.
TEST_F(PreparedRegionTest, DamagedOldOrStalePreparedFilesAreMadeAgain) {
  ASSERT_TRUE(open());
  const fs::path prepared = preparedFile();
  const std::string good = readAll(prepared);
  const auto flipped = [&](std::size_t at) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    return bytes;
  };
  // The header keeps the version after the magic and its own checksum after the fields.
  const auto olderVersion = [&] {
    std::string bytes = good;
    const std::uint32_t version = geo::PreparedFile::kVersion - 1;
    std::memcpy(bytes.data() + 8, &version, sizeof version);
    const std::uint64_t checksum = geo::checksumOf(std::as_bytes(std::span(bytes.data(), 64)));
    std::memcpy(bytes.data() + 64, &checksum, sizeof checksum);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "truncated"},
      {"header only", good.substr(0, 80), "truncated"},
      {"cut in half", good.substr(0, good.size() / 2), "truncated"},
      {"last byte missing", good.substr(0, good.size() - 1), "truncated"},
      {"longer", good + "x", "wrong size"},
      {"magic", flipped(1), "not a prepared region file"},
      {"header field", flipped(20), "damaged header"},
      {"first section", flipped(200), "checksum"},
      {"middle", flipped(good.size() / 2), "checksum"},
      {"section table", flipped(good.size() - 10), "section table"},
      {"older version", olderVersion(), "version"},
      {"not ours", std::string(good.size(), 'x'), "not a prepared region file"},
  };
  const auto fromSource = geo::readExtract(source.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeAll(prepared, c.bytes);
    testing::internal::CaptureStderr();
    const auto reopened = open();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(reopened) << reopened.error;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(prepared.string()), std::string::npos) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(reopened.region->roads().size(), fromSource.region->roads().size());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(open());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "prepared again, whole";
  }
}

TEST_F(PreparedRegionTest, AChangedSourceMakesThePreparedFileStale) {
  ASSERT_TRUE(open());
  const fs::path prepared = preparedFile();
  const auto before = fs::last_write_time(source);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"touched", [&] { fs::last_write_time(source, before + std::chrono::seconds(5)); }},
      // Same size and time: only the content tells.
      {"same size and time, other bytes",
       [&] {
         std::string bytes = readAll(source);
         bytes[bytes.size() - 3] = static_cast<char>(bytes[bytes.size() - 3] ^ 1);
         writeAll(source, bytes);
         fs::last_write_time(source, before);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    testing::internal::CaptureStderr();
    const auto reopened = open();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("stale"), std::string::npos) << said;
    // The changed Monaco copy may or may not still decode; either way nothing stale is used.
    if (!reopened) {
      EXPECT_NE(reopened.error.find(source.string()), std::string::npos) << reopened.error;
    }
  }
}

// The preparer refuses this damaged extract (its tag strings are split) with its own line.
TEST_F(PreparedRegionTest, ASourceThatCrashesTheReaderIsReportedNotFatal) {
  fs::copy_file(fs::path(VENDROSK_SOURCE_DIR) / "tests/geo/fixtures/region-tag-overflow-9k.osm.pbf",
                root / "crasher.osm.pbf");
  const auto result = geo::Region::open((root / "crasher.osm.pbf").string(), {root / "cache", {}});
  EXPECT_FALSE(result);
  EXPECT_EQ(
      result.error.rfind((root / "crasher.osm.pbf").string() + ": could not be read: damaged tags in ", 0),
      0u)
      << result.error;
  EXPECT_TRUE(fs::is_empty(root / "cache")) << "no prepared file, no temporary left behind";
}

TEST_F(PreparedRegionTest, ACacheThatCannotBeWrittenIsReportedWithTheReason) {
  std::ofstream(root / "not-a-folder") << "x";
  const auto result = geo::Region::open(source.string(), {root / "not-a-folder", {}});
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error.rfind("Region file " + source.string() + " could not be prepared: cannot create", 0),
            0u)
      << result.error;
}

TEST_F(PreparedRegionTest, ProgressRisesToTheEndWhilePreparing) {
  std::vector<double> seen;
  const auto result =
      geo::Region::open(source.string(), {root / "cache", [&](double f, const std::string& stage) {
                                            EXPECT_FALSE(stage.empty());
                                            seen.push_back(f);
                                          }});
  ASSERT_TRUE(result) << result.error;
  ASSERT_GE(seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 1.0);
  seen.clear();
  ASSERT_TRUE(
      geo::Region::open(source.string(), {root / "cache", [&](double f, auto&&) { seen.push_back(f); }}));
  EXPECT_TRUE(seen.empty()) << "opening a prepared file is not a preparation";
}

// The preparer runs with its allocator asked for huge pages, keeping any tunables the user set.
TEST_F(PreparedRegionTest, ThePreparerKeepsTheUsersAllocatorTunables) {
  const fs::path seen = root / "tunables", preparer = root / "preparer.sh";
  std::ofstream(preparer) << "#!/bin/sh\nprintf '%s' \"$GLIBC_TUNABLES\" > '" << seen.string()
                          << "'\nexit 1\n";
  fs::permissions(preparer, fs::perms::owner_all);
  struct Case {
    const char* userTunables;  // null: not set
    std::string expected;
  };
  for (const Case& c : {Case{nullptr, "glibc.malloc.hugetlb=1"},
                        Case{"glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1"}}) {
    const char* before = std::getenv("GLIBC_TUNABLES");
    const std::string saved = before ? before : "";
    ::setenv("VENDROSK_PREPARER", preparer.c_str(), 1);
    if (c.userTunables)
      ::setenv("GLIBC_TUNABLES", c.userTunables, 1);
    else
      ::unsetenv("GLIBC_TUNABLES");
    EXPECT_FALSE(open()) << "the stand-in preparer fails";
    ::unsetenv("VENDROSK_PREPARER");
    if (before)
      ::setenv("GLIBC_TUNABLES", saved.c_str(), 1);
    else
      ::unsetenv("GLIBC_TUNABLES");
    EXPECT_EQ(readAll(seen), c.expected);
  }
}

// Several processes opening a region nobody prepared yet: each prepares it, writes under a
// temporary name and renames, and every one of them opens a whole file.
TEST_F(PreparedRegionTest, SeveralProcessesAtOnceAllSucceed) {
  const auto expectedRoads = geo::readExtract(source.string()).region->roads().size();
  std::vector<pid_t> children;
  for (int i = 0; i < 4; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const auto result = open();
      ::_exit(result && result.region->roads().size() == expectedRoads ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  preparedFile();  // exactly one, no temporaries
  testing::internal::CaptureStderr();
  EXPECT_TRUE(open());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A program closed while preparing leaves its writer's temporary file behind; the next open
// removes it, but never the file of a writer still at work. The writer is known by the lock it
// holds, not by a process number that another program may have been given since.
TEST_F(PreparedRegionTest, TemporariesOfWritersGoneAreRemovedOnTheNextOpen) {
  ASSERT_TRUE(open());
  const fs::path prepared = preparedFile();
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const auto temporary = [&](pid_t writer, const char* number, auto age) {
    fs::path path = prepared;
    path += ".tmp-" + std::to_string(writer) + "-" + number;
    std::ofstream(path) << "half a file";
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    return path;
  };
  using std::chrono::minutes;
  const fs::path ofGone = temporary(gone, "1", minutes(1)), atWork = temporary(::getpid(), "2", minutes(30)),
                 numberReused = temporary(::getpid(), "3", minutes(1)),
                 justMade = temporary(gone, "4", std::chrono::seconds(0)),
                 forgotten = temporary(::getpid(), "5", std::chrono::hours(2));
  const int lock = ::open(atWork.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  std::ofstream(root / "cache" / "other.tmp-1-1") << "not one of ours";

  testing::internal::CaptureStderr();
  ASSERT_TRUE(open());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(fs::exists(ofGone)) << "its writer is gone";
  EXPECT_FALSE(fs::exists(numberReused)) << "its writer is gone, its number taken by a live process";
  EXPECT_FALSE(fs::exists(forgotten)) << "untouched for hours";
  EXPECT_TRUE(fs::exists(atWork)) << "its writer may still finish it";
  EXPECT_TRUE(fs::exists(justMade)) << "its writer may not have locked it yet";
  EXPECT_TRUE(fs::exists(root / "cache" / "other.tmp-1-1")) << "another file's";
  ::close(lock);
  for (const auto& path : {atWork, justMade, root / "cache" / "other.tmp-1-1"}) fs::remove(path);
  preparedFile();
}

// Something other than a file where the prepared file goes: a FIFO (which would block an open
// for ever) is reported and replaced by a fresh preparation, a folder ends the open with the
// error that stopped the preparation.
TEST_F(PreparedRegionTest, APreparedPathThatIsNotARegularFileIsPreparedAgainOrRefusedNeverWaitedOn) {
  ASSERT_TRUE(open());
  const fs::path prepared = preparedFile();
  fs::remove(prepared);
  ASSERT_EQ(::mkfifo(prepared.c_str(), 0644), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(60);  // a hang ends the child, and the test fails
    testing::internal::CaptureStderr();
    const auto reopened = open();
    const std::string said = testing::internal::GetCapturedStderr();
    const bool reported = said == "vendrosk: prepared region " + prepared.string() +
                                      " is not a regular file; preparing it again\n";
    ::_exit(reopened && reported && fs::is_regular_file(prepared) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  fs::remove(prepared);
  fs::create_directory(prepared);
  testing::internal::CaptureStderr();
  const auto refused = open();
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error.find("cannot rename into " + prepared.string() + ": Is a directory"),
            std::string::npos)
      << refused.error;
  fs::remove(prepared);
}

// Checksums catch damage, not a crafted file. Found by fuzzing: a region whose grids name roads
// it does not have. Items' bounds are their grids' boxes, so such a file is refused when opened.
TEST(CraftedPreparedRegionTest, ARegionWhoseGridsNameMissingRoadsIsRefusedWhenOpened) {
  const fs::path path = fs::temp_directory_path() / ("crafted-" + std::to_string(::getpid()) + ".vregion");
  const geo::SourceIdentity source{1, 2, 3};
  const geo::WorldBox box{0.5, 0.5, 0.6, 0.6};
  {
    geo::SectionWriter out;
    out.array(std::vector<geo::Node>{{1, {0, 0}, {0.5, 0.5}}, {2, {0, 0}, {0.6, 0.6}}});
    out.value(box);
    out.string("");
    const std::vector<geo::WorldBox> roadBoxes = {box};
    geo::SpatialGrid(box, 0.01, roadBoxes).write(out);  // one road...
    geo::SpatialGrid().write(out);
    geo::SpatialGrid().write(out);
    for (int table = 0; table < 14; ++table) out.value(std::uint64_t{0});  // ...and no roads at all
    geo::PreparedFileWriter file(path, source);
    file.add(geo::sectionTag("REGN"), out);
    ASSERT_EQ(file.commit(), "");
  }
  const auto opened = geo::PreparedFile::open(path, source);
  EXPECT_FALSE(opened.file);
  EXPECT_EQ(opened.problem, "damaged: spatial grids do not match the region");
  fs::remove(path);
}

}  // namespace
