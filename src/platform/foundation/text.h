#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Text helpers over UTF-8, with Unicode rules (ICU) where the user's idea of a character counts.

// Number of characters as the user sees them (extended grapheme clusters): "é" written as e plus
// a combining accent, a flag, or a family emoji joined by zero-width joiners each count as one.
std::size_t characterCount(std::string_view text);

// The first user-perceived character, upper-cased ("" for empty text; "8" for "8-bit").
std::string firstCharacterUppercased(std::string_view text);

// `text` upper-cased with the case rules of `localeIdentifier` ("" for language-neutral rules):
// "Sainte-Dévote" -> "SAINTE-DÉVOTE", "straße" -> "STRASSE"; "i" becomes "İ" in "tr".
std::string uppercased(std::string_view text, std::string_view localeIdentifier = {});

// `text` with its first user-perceived character lower-cased under the rules of
// `localeIdentifier`, the rest untouched ("Turn left onto Rue X" -> "turn left onto Rue X").
std::string withFirstCharacterLowercased(std::string_view text, std::string_view localeIdentifier = {});
// The same with the first character upper-cased ("place of worship" -> "Place of worship").
std::string withFirstCharacterUppercased(std::string_view text, std::string_view localeIdentifier = {});

// `text` without its last user-perceived character: what backspace leaves ("Cafe\u0301" -> "Caf",
// a flag or a family emoji goes as a whole).
std::string droppingLastCharacter(std::string_view text);

// The runs of letters, marks and digits of `text`, in order; everything else separates them
// and empty runs are dropped ("Spider In New York" -> Spider, In, New, York).
std::vector<std::string> alphanumericRuns(std::string_view text);

// Whether `text` is well-formed UTF-8 (no stray, truncated, overlong or surrogate sequences).
bool isValidUtf8(std::string_view text);

// The alphanumeric runs of `text` folded for matching what people type: case-folded and stripped
// of accents, as code points ("Église Sainte-Dévote" -> eglise, sainte, devote).
std::vector<std::u32string> foldedWords(std::string_view text);

// `text` cut at every occurrence of `separator` (a separator at either end gives an empty piece).
std::vector<std::string> components(std::string_view text, std::string_view separator);

std::string join(const std::vector<std::string>& pieces, std::string_view separator);

// The value of the leading decimal digits after optional spaces and sign; 0 when there are none
// ("CA" -> 0, "06" -> 6, "12abc" -> 12). Saturates at the 64-bit limits.
std::int64_t integerValue(std::string_view text);

}  // namespace foundation
