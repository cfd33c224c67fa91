/*
 * Checks how paths resolves the home, application support, temporary and pictures folders from
 * environment variables. It also checks that paths::ScopedOverrides take precedence and nest.
 * ScopedEnvironment sets or unsets variables for one block and restores them in its destructor, so
 * no test leaks environment changes into another.
 */
#include "platform/foundation/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>

namespace foundation {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
 public:
  // A null value unsets the variable; an empty string sets it to empty, which homeFolder then
  // skips like an unset one.
  ScopedEnvironment(std::initializer_list<std::pair<std::string, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = ::getenv(name.c_str());
      // Saves the prior value, or its absence, before changing it. map::emplace keeps the first
      // entry if a name is listed twice, so the state from before the constructor is what gets
      // restored.
      saved_.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value) {
        ::setenv(name.c_str(), value, 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  // Copying is deleted so two objects never restore the same saved values.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  // nullopt records that the variable was unset, so the destructor unsets it rather than setting
  // it to empty.
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PathsTest, HomeFolderPrefersVendroskHomeThenXdgConfigThenHome) {
  {
    ScopedEnvironment env{{"VENDROSK_HOME", "/v"}, {"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}};
    EXPECT_EQ(paths::homeFolder(), "/v");
  }
  {
    // An empty VENDROSK_HOME is passed over in favour of XDG_CONFIG_HOME with "/vendrosk"
    // appended.
    ScopedEnvironment env{{"VENDROSK_HOME", ""}, {"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}};
    EXPECT_EQ(paths::homeFolder(), "/c/vendrosk");
  }
  {
    ScopedEnvironment env{{"VENDROSK_HOME", nullptr}, {"XDG_CONFIG_HOME", nullptr}, {"HOME", "/h"}};
    // With neither variable set, the fallback is HOME plus "/.config/vendrosk".
    EXPECT_EQ(paths::homeFolder(), "/h/.config/vendrosk");
  }
}

TEST(PathsTest, ApplicationSupportMayBeMissing) {
  {
    ScopedEnvironment env{{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}};
    EXPECT_EQ(paths::applicationSupportDirectory(), std::filesystem::path("/d/vendrosk"));
  }
  {
    ScopedEnvironment env{{"XDG_DATA_HOME", nullptr}, {"HOME", "/h"}};
    EXPECT_EQ(paths::applicationSupportDirectory(), std::filesystem::path("/h/.local/share/vendrosk"));
  }
  {
    ScopedEnvironment env{{"XDG_DATA_HOME", nullptr}, {"HOME", nullptr}};
    // With neither XDG_DATA_HOME nor HOME set there is no base folder, so the result is nullopt.
    EXPECT_EQ(paths::applicationSupportDirectory(), std::nullopt);
  }
}

TEST(PathsTest, TemporaryDirectoryFollowsTmpdir) {
  {
    ScopedEnvironment env{{"TMPDIR", "/scratch"}};
    EXPECT_EQ(paths::temporaryDirectory(), "/scratch");
  }
  // This one lives until the end of the test, and TMPDIR is restored then.
  ScopedEnvironment env{{"TMPDIR", nullptr}};
  // An unset TMPDIR falls back to "/tmp".
  EXPECT_EQ(paths::temporaryDirectory(), "/tmp");
}

TEST(PathsTest, PicturesFollowXdgPicturesDirThenHome) {
  {
    ScopedEnvironment env{{"XDG_PICTURES_DIR", "/p"}, {"HOME", "/h"}};
    EXPECT_EQ(paths::picturesDirectory(), std::filesystem::path("/p"));
    // The override wins even while XDG_PICTURES_DIR is set.
    paths::ScopedOverrides overrides({.pictures = "/test-pictures"});
    EXPECT_EQ(paths::picturesDirectory(), std::filesystem::path("/test-pictures"));
  }
  {
    // A relative or empty value is not a folder anyone meant: the home's Pictures instead.
    ScopedEnvironment env{{"XDG_PICTURES_DIR", "Bilder"}, {"HOME", "/h"}};
    EXPECT_EQ(paths::picturesDirectory(), std::filesystem::path("/h/Pictures"));
  }
  ScopedEnvironment env{{"XDG_PICTURES_DIR", ""}, {"HOME", nullptr}};
  // An empty XDG_PICTURES_DIR with no HOME leaves no candidate at all, so the result is nullopt.
  EXPECT_EQ(paths::picturesDirectory(), std::nullopt);
}

TEST(PathsTest, OverridesWinAndNest) {
  ScopedEnvironment env{{"XDG_DATA_HOME", "/d"}, {"VENDROSK_HOME", "/v"}};
  {
    // Fields left out of the designated initialiser are not overridden, so application support
    // still comes from XDG_DATA_HOME.
    paths::ScopedOverrides outer({.home = "/test-home", .temporary = "/test-tmp"});
    EXPECT_EQ(paths::homeFolder(), "/test-home");
    EXPECT_EQ(paths::temporaryDirectory(), "/test-tmp");
    EXPECT_EQ(paths::applicationSupportDirectory(), std::filesystem::path("/d/vendrosk"));
    {
      paths::ScopedOverrides inner({.noApplicationSupport = true});
      EXPECT_EQ(paths::applicationSupportDirectory(), std::nullopt);
      // The inner override does not carry the outer home override, so homeFolder falls back to
      // VENDROSK_HOME while it lives; the outer value returns once it ends.
      EXPECT_EQ(paths::homeFolder(), "/v");
    }
    EXPECT_EQ(paths::homeFolder(), "/test-home");
  }
  EXPECT_EQ(paths::homeFolder(), "/v");
}

}  // namespace
}  // namespace foundation
