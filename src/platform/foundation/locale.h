#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// The user's locale, as far as the app cares: its identifier and language code.
struct Locale {
  std::string identifier;                   // "en_US", "fr_FR", "" when unknown
  std::optional<std::string> languageCode;  // "en", "fr"; none for the "C"/"POSIX" locale

  // From a POSIX locale name such as "fr_FR.UTF-8@euro".
  static Locale fromPosixName(std::string_view name);
  // The current locale (LC_ALL, else LC_MESSAGES, else LANG), read afresh at every call
  // unless a test set one.
  static Locale current();

  friend bool operator==(const Locale&, const Locale&) = default;
};

// While alive, Locale::current() is `locale` (tests). Nests.
class ScopedCurrentLocale {
 public:
  explicit ScopedCurrentLocale(Locale locale);
  ~ScopedCurrentLocale();
  ScopedCurrentLocale(const ScopedCurrentLocale&) = delete;
  ScopedCurrentLocale& operator=(const ScopedCurrentLocale&) = delete;

 private:
  std::optional<Locale> previous_;
};

}  // namespace foundation
