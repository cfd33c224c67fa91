/*
 * Works out the current locale. A ScopedCurrentLocale override wins while one is alive; otherwise
 * the first non-empty of LC_ALL, LC_MESSAGES and LANG is parsed as a POSIX locale name.
 */
#include "platform/foundation/locale.h"

#include <cstdlib>
#include <mutex>

namespace foundation {

namespace {
std::mutex localeMutex;
std::optional<Locale> fixedLocale;  // guarded by localeMutex
}  // namespace

Locale Locale::fromPosixName(std::string_view name) {
  // language[_territory][.codeset][@modifier]
  const std::string_view base = name.substr(0, name.find_first_of(".@"));
  // "de_AT.UTF-8@euro" gives base "de_AT" and language "de", while "C.UTF-8" gives the default
  // locale.
  if (base.empty() || base == "C" || base == "POSIX") return {};
  const std::string_view language = base.substr(0, base.find('_'));
  Locale locale{std::string(base), std::nullopt};
  // A name like "_AT" has an empty language, so languageCode stays unset.
  if (!language.empty()) locale.languageCode = std::string(language);
  return locale;
}

Locale Locale::current() {
  {
    std::lock_guard lock(localeMutex);
    if (fixedLocale) return *fixedLocale;
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return fromPosixName(value);
  }
  return {};
}

ScopedCurrentLocale::ScopedCurrentLocale(Locale locale) {
  std::lock_guard lock(localeMutex);
  previous_ = fixedLocale;
  fixedLocale = std::move(locale);
}

ScopedCurrentLocale::~ScopedCurrentLocale() {
  std::lock_guard lock(localeMutex);
  fixedLocale = previous_;
}

}  // namespace foundation
