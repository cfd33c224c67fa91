/*
 * Tests writeFileAtomically and writeNewFileAtomically against a real temporary folder. The checks
 * cover: missing parent folders are created, the content is replaced whole, permissions end up
 * 0644, and failures report a reason. After every success or failure the folder must hold no extra
 * entry. ScopedWriteFailure simulates a failing disk for its scope.
 */
#include "platform/foundation/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/foundation/temporary_folder.h"

namespace foundation {
namespace {

// Reads the whole file as bytes; a missing file yields an empty string.
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts the entries in a folder; a count of 1 shows no temporary file was left beside the target.
std::size_t entries(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(AtomicFileTest, CreatesFoldersReplacesTheFileAndLeavesNoTemporaryBehind) {
  TemporaryFolder folder;
  const auto file = folder / "a" / "b" / "picture.png";
  ASSERT_TRUE(writeFileAtomically(file, std::string_view("first")));
  // The second, longer content checks that the file is replaced, not partly overwritten.
  ASSERT_TRUE(writeFileAtomically(file, std::string_view("second, longer")));
  EXPECT_EQ(contents(file), "second, longer");
  EXPECT_EQ(entries(file.parent_path()), 1u);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // Masking with 0777 keeps only the permission bits of st_mode.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(AtomicFileTest, AFailedWriteReportsWhyAndKeepsTheOldFile) {
  TemporaryFolder folder;
  const auto file = folder / "settings.json";
  ASSERT_TRUE(writeFileAtomically(file, std::string_view("old")));
  std::string error;
  {
    ScopedWriteFailure diskFull;
    // The braces end the simulated failure before the following real-failure check.
    EXPECT_FALSE(writeFileAtomically(file, std::string_view("new"), &error));
  }
  EXPECT_FALSE(error.empty());
  // A folder where the parent should be is a real failure, not a simulated one.
  error.clear();
  // `file` is a regular file, so nothing can be created beneath it.
  EXPECT_FALSE(writeFileAtomically(file / "inside", std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(contents(file), "old");
  EXPECT_EQ(entries(folder.path()), 1u);
}

TEST(AtomicFileTest, ANewFileWriteNeverReplacesAnExistingFile) {
  TemporaryFolder folder;
  const auto file = folder / "Pictures" / "shot.png";
  const std::string first = "first", second = "second";
  bool exists = true;
  ASSERT_TRUE(writeNewFileAtomically(
      file, std::span(reinterpret_cast<const std::uint8_t*>(first.data()), first.size()), nullptr, &exists));
  // `exists` reports false because nothing was at the path before this write.
  EXPECT_FALSE(exists);
  std::string error;
  EXPECT_FALSE(writeNewFileAtomically(
      file, std::span(reinterpret_cast<const std::uint8_t*>(second.data()), second.size()), &error, &exists));
  EXPECT_TRUE(exists);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(contents(file), "first");
  EXPECT_EQ(entries(file.parent_path()), 1u);  // the refused write left no temporary behind
  {
    ScopedWriteFailure diskFull;
    // The simulated failure must leave `exists` false for a path that did not exist, and must
    // leave no temporary behind.
    EXPECT_FALSE(writeNewFileAtomically(folder / "Pictures" / "other.png", {}, &error, &exists));
    EXPECT_FALSE(exists);
  }
  EXPECT_EQ(entries(file.parent_path()), 1u);
}

}  // namespace
}  // namespace foundation
