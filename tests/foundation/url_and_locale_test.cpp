/*
 * Checks URL::parse on accepted and rejected text. Also checks how Locale reads POSIX locale
 * names, and that the current locale follows LC_ALL unless a ScopedCurrentLocale is in effect.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/foundation/locale.h"
#include "platform/foundation/url.h"

namespace foundation {
namespace {

TEST(URLTest, ValidReferencesWithTheirSchemeAndHost) {
  struct Case {
    const char* text;
    std::optional<std::string> scheme, host;
    bool file;
  };
  // absoluteString returns the text unchanged, and the scheme is lower-cased, so "HTTP" becomes
  // "http". The host keeps the brackets of an IPv6 address and excludes the user and port.
  // Relative references and mailto have no host.
  const Case cases[] = {
      {"mapbox://styles/morvena/cmoz0wn5h002e01s77lge5s51", "mapbox", "styles", false},
      {"file:///usr/share/style.json", "file", std::nullopt, true},
      {"https://user@example.com:8080/p?q=1#f", "https", "example.com", false},
      {"HTTP://[::1]:80/", "http", "[::1]", false},
      {"styles/morvena/x", std::nullopt, std::nullopt, false},
      {"mailto:someone@example.com", "mailto", std::nullopt, false},
      {"a%20b", std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto url = URL::parse(c.text);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(), c.text);
    EXPECT_EQ(url->scheme(), c.scheme);
    EXPECT_EQ(url->host(), c.host);
    EXPECT_EQ(url->isFileURL(), c.file);
  }
}

TEST(URLTest, RejectsTextThatIsNoURL) {
  // Rejected are empty or blank text, spaces, percent escapes that are cut short or not hex, a
  // double quote, a second "#", non-ASCII letters, a tab and angle brackets.
  for (const char* bad : {"", " ", "not a url", "mapbox://styles/a b", "bad%2", "bad%zz", "quote\"d", "a#b#c",
                          "ünïcode", "tab\there", "<tag>"})
    EXPECT_FALSE(URL::parse(bad)) << bad;
}

TEST(LocaleTest, ReadsTheLanguageCodeFromPosixNames) {
  // The identifier keeps language and region but drops the encoding after "." and the modifier
  // after "@"; the language code is the part before "_".
  EXPECT_EQ(Locale::fromPosixName("en_US.UTF-8"), (Locale{"en_US", "en"}));
  EXPECT_EQ(Locale::fromPosixName("fr_FR@euro"), (Locale{"fr_FR", "fr"}));
  EXPECT_EQ(Locale::fromPosixName("de"), (Locale{"de", "de"}));
  // "C" and "POSIX" name no language, so they give the empty Locale, as does an empty name.
  EXPECT_EQ(Locale::fromPosixName("C.UTF-8"), Locale{});
  EXPECT_EQ(Locale::fromPosixName("POSIX"), Locale{});
  EXPECT_EQ(Locale::fromPosixName(""), Locale{});
}

TEST(LocaleTest, CurrentFollowsTheEnvironmentUnlessATestSetsIt) {
  const char* saved = ::getenv("LC_ALL");
  // The value is copied into a string before setenv, since the pointer getenv returned need not
  // stay valid once the environment changes.
  const std::string previous = saved ? saved : "";
  ::setenv("LC_ALL", "it_IT.UTF-8", 1);
  EXPECT_EQ(Locale::current().languageCode, "it");
  {
    ScopedCurrentLocale fixed(Locale{"en_GB", "en"});
    EXPECT_EQ(Locale::current().languageCode, "en");
    {
      // An empty Locale in scope makes languageCode nullopt, hiding both the outer scoped locale
      // and LC_ALL.
      ScopedCurrentLocale none(Locale{});
      EXPECT_EQ(Locale::current().languageCode, std::nullopt);
    }
    EXPECT_EQ(Locale::current().identifier, "en_GB");
  }
  // With no scoped locale left, current reads LC_ALL again.
  EXPECT_EQ(Locale::current().identifier, "it_IT");
  if (saved) {
    ::setenv("LC_ALL", previous.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace foundation
