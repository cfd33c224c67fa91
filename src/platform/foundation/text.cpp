/*
 * Unicode text helpers built on ICU. UTF-8 input is converted to ICU strings, processed there, and
 * converted back. Character operations split text at user-perceived character boundaries from a
 * root-locale break iterator, so a letter with combining marks counts as one character.
 * foldedWords prepares text for loose matching: it case-folds, transliterates to ASCII letters and
 * drops accents, then splits the result into words. The remaining functions split, join and parse
 * integers at the byte level.
 */
#include "platform/foundation/text.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <limits>
#include <memory>

namespace foundation {

namespace {

// Boundaries of user-perceived characters, as offsets into `text`.
std::vector<std::int32_t> characterBoundaries(const icu::UnicodeString& text) {
  // The offsets start at 0 and end at the text's length, so n characters give n+1 offsets. For
  // example, "e" followed by a combining acute gives offsets 0 and 2, and empty text gives just 0.
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  std::vector<std::int32_t> boundaries;
  if (U_FAILURE(status)) {
    // Without break data, fall back to code points.
    for (std::int32_t i = 0; i <= text.length(); i = text.moveIndex32(i, 1)) {
      boundaries.push_back(i);
      if (i == text.length()) break;
    }
    return boundaries;
  }
  it->setText(text);
  for (std::int32_t b = it->first(); b != icu::BreakIterator::DONE; b = it->next()) boundaries.push_back(b);
  return boundaries;
}

icu::UnicodeString fromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// An empty identifier selects the root locale, whose case mapping has no language-specific rules.
icu::Locale icuLocale(std::string_view identifier) {
  return identifier.empty() ? icu::Locale::getRoot() : icu::Locale(std::string(identifier).c_str());
}

bool isAlphanumeric(UChar32 c) {
  // Letters, marks and numbers all count, so an "é" written with a combining accent stays inside
  // one run.
  return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

}  // namespace

std::size_t characterCount(std::string_view text) {
  if (text.empty()) return 0;
  // Worked: "a" plus a combining acute has offsets 0 and 2, which gives a count of 1.
  return characterBoundaries(fromUtf8(text)).size() - 1;
}

std::string firstCharacterUppercased(std::string_view text) {
  if (text.empty()) return {};
  const icu::UnicodeString unicode = fromUtf8(text);
  const auto boundaries = characterBoundaries(unicode);
  // Only the first character is returned, uppercased, and the rest of the text is dropped. For
  // example, "éclair" gives "É".
  icu::UnicodeString first(unicode, 0, boundaries.size() > 1 ? boundaries[1] : unicode.length());
  first.toUpper(icu::Locale::getRoot());
  return toUtf8(first);
}

std::string uppercased(std::string_view text, std::string_view localeIdentifier) {
  icu::UnicodeString unicode = fromUtf8(text);
  unicode.toUpper(icuLocale(localeIdentifier));
  return toUtf8(unicode);
}

namespace {

std::string withFirstCharacterCased(std::string_view text, std::string_view localeIdentifier, bool upper) {
  if (text.empty()) return {};
  const icu::UnicodeString unicode = fromUtf8(text);
  // The text is non-empty here, so boundaries holds 0 and at least one more offset.
  const std::int32_t end = characterBoundaries(unicode)[1];
  icu::UnicodeString first(unicode, 0, end);
  if (upper)
    first.toUpper(icuLocale(localeIdentifier));
  else
    first.toLower(icuLocale(localeIdentifier));
  // For example, "istanbul" with "tr" becomes "İstanbul", while with an empty identifier it
  // becomes "Istanbul".
  return toUtf8(first.append(unicode, end, unicode.length() - end));
}

}  // namespace

std::string withFirstCharacterLowercased(std::string_view text, std::string_view localeIdentifier) {
  return withFirstCharacterCased(text, localeIdentifier, false);
}

std::string withFirstCharacterUppercased(std::string_view text, std::string_view localeIdentifier) {
  return withFirstCharacterCased(text, localeIdentifier, true);
}

std::string droppingLastCharacter(std::string_view text) {
  if (text.empty()) return {};
  const icu::UnicodeString unicode = fromUtf8(text);
  const auto boundaries = characterBoundaries(unicode);
  // The second-to-last offset is where the last character starts. "ab" has offsets 0, 1 and 2, so
  // "a" is kept.
  return toUtf8(icu::UnicodeString(unicode, 0, boundaries[boundaries.size() - 2]));
}

std::vector<std::string> alphanumericRuns(std::string_view text) {
  const icu::UnicodeString unicode = fromUtf8(text);
  std::vector<std::string> runs;
  icu::UnicodeString run;
  // Walks by code point. For example, "a-b1 c" gives "a", "b1" and "c"; the run still open at the
  // end is added after the loop.
  for (std::int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1)) {
    const UChar32 c = unicode.char32At(i);
    if (isAlphanumeric(c)) {
      run.append(c);
    } else if (!run.isEmpty()) {
      runs.push_back(toUtf8(run));
      run.remove();
    }
  }
  if (!run.isEmpty()) runs.push_back(toUtf8(run));
  return runs;
}

bool isValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c;
    // U8_NEXT moves i past one sequence and sets c negative when the sequence is ill-formed or cut
    // short.
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

namespace {

// Latin letters written with strokes, bars or ligatures ("Ħ", "ø", "ł", "æ", "ß") as the ASCII
// letters people type for them; accents go too. One per thread: a transliterator keeps state
// while it works.
const icu::Transliterator* latinToAscii() {
  // thread_local gives each thread its own instance. If creation fails, null is stored and the
  // ASCII step is skipped.
  thread_local const std::unique_ptr<icu::Transliterator> transliterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(t) : nullptr;
  }();
  return transliterator.get();
}

bool isAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::vector<std::u32string> foldedWords(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  // Case folding runs before transliteration, so both cases of a letter end up with the same ASCII
  // form.
  icu::UnicodeString unicode = fromUtf8(text).foldCase();
  // ASCII-only text skips the transliterator.
  if (!isAscii(text)) {
    if (const icu::Transliterator* toAscii = latinToAscii()) toAscii->transliterate(unicode);
  }
  // Decomposed, an accented letter is its base letter followed by marks that can be dropped.
  if (U_SUCCESS(status)) unicode = nfd->normalize(unicode, status);
  std::vector<std::u32string> words;
  std::u32string word;
  for (std::int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1)) {
    const UChar32 c = unicode.char32At(i);
    // Nonspacing marks, including those split off by the decomposition, are skipped without ending
    // a word. For example, "Café-Noir" gives "cafe" and "noir".
    if (U_GET_GC_MASK(c) & U_GC_MN_MASK) continue;
    if (isAlphanumeric(c)) {
      word.push_back(static_cast<char32_t>(c));
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::vector<std::string> components(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  // An empty separator gives the whole text as a single piece.
  if (separator.empty()) return {std::string(text)};
  std::size_t start = 0;
  // Adjacent separators produce empty pieces. For example, "a,,b" split on "," gives "a", "" and
  // "b", and empty text gives one empty piece.
  for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos;
       start = at + separator.size())
    pieces.emplace_back(text.substr(start, at - start));
  pieces.emplace_back(text.substr(start));
  return pieces;
}

// Joining with the same separator rebuilds the text that components split.
std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += separator;
    out += pieces[i];
  }
  return out;
}

std::int64_t integerValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Checks value*10+digit > kMax without overflowing. Overflow clamps to the int64 limit of the
    // sign, so "99999999999999999999" gives kMax.
    if (value > (kMax - digit) / 10) return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
    value = value * 10 + digit;
  }
  // Parsing stops at the first non-digit, and no digits give 0. For example, " -42px" gives -42
  // and "abc" gives 0.
  return negative ? -value : value;
}

}  // namespace foundation
