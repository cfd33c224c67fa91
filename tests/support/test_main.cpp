// Entry point of every test program: each run gets its own home and data folders, so tests never
// read or write the user's real settings and never see each other's leftovers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::filesystem::path makeRunFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vendrosk-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path run = makeRunFolder();
  setenv("VENDROSK_SOURCE_DIR", VENDROSK_SOURCE_DIR, 0);
  setenv("VENDROSK_HOME", (run / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (run / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (run / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (run / "cache").c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(run, ignored);
  return result;
}
